/*
 * Registers the engine's component types with a TypeRegistry, giving each its stored name, its
 * base where it has one, and the fields or properties that templates hold. Plain members are
 * registered as fields, while values that need a setter, a check or another layout use a getter
 * and setter pair. Enums take one of three routes: a registered name table, a codec defined here
 * for the two image enums, or EnumProperty, which logs unknown values. The strings are the stored
 * format, so a C++ member can be renamed freely, but changing its string stops existing templates
 * from matching.
 */
#include <array>
#include <functional>

#include "engine/EngineLog.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/PooledList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace oudiro {

namespace {
// Enum fields written by name; a number still reads.
template <class E, std::size_t N>
struct NamedEnumCodec {
    // Uses the enum value as an index into names. A value without a name is written as its number:
    // with four names, 2 gives the third name and 7 gives the number 7. The cast to an unsigned
    // type also sends a negative value down the number path instead of indexing before the array.
    static nlohmann::json Write(const E& v, const std::array<const char*, N>& names) {
        const auto i = static_cast<std::size_t>(v);
        return i < N ? nlohmann::json(names[i]) : nlohmann::json(static_cast<long long>(i));
    }
    // Leaves v as it was for an unknown name, a number outside 0 to N - 1 or JSON of another kind,
    // and logs nothing. With four names, 3 is taken and 4 is ignored.
    static void Read(E& v, const nlohmann::json& j, const std::array<const char*, N>& names) {
        if (j.is_number_integer()) {
            const long long i = j.get<long long>();
            if (i >= 0 && i < static_cast<long long>(N)) v = static_cast<E>(i);
        } else if (j.is_string()) {
            // Names must match exactly, including case.
            for (std::size_t i = 0; i < N; ++i)
                if (j.get<std::string>() == names[i]) v = static_cast<E>(i);
        }
    }
};
// Position carries the meaning: each name must stand at the index equal to its enumerator's value.
// "Tiled" is at index 2, so it reads as the enumerator with value 2. An enumerator inserted in the
// middle needs its name inserted at the same place, or the later names shift to the wrong values.
constexpr std::array<const char*, 4> ImageTypeNames{"Simple", "Sliced", "Tiled", "Filled"};
constexpr std::array<const char*, 5> FillMethodNames{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                     "Radial360"};
}  // namespace

// Lets imageType be registered as a plain field. The specialization stands outside the unnamed
// namespace because it must be declared in a namespace that encloses the template, and it must
// come before the registration code that first uses it.
template <>
struct FieldCodec<Image::Type> {
    static nlohmann::json Write(const Image::Type& v, WriteContext&) {
        return NamedEnumCodec<Image::Type, 4>::Write(v, ImageTypeNames);
    }
    static void Read(Image::Type& v, const nlohmann::json& j, ReadContext&) {
        NamedEnumCodec<Image::Type, 4>::Read(v, j, ImageTypeNames);
    }
};

// The same bridge for the fill method. The count 5 is part of the table's type, so passing a table
// of another length fails to compile instead of reading past its end.
template <>
struct FieldCodec<Image::FillMethod> {
    static nlohmann::json Write(const Image::FillMethod& v, WriteContext&) {
        return NamedEnumCodec<Image::FillMethod, 5>::Write(v, FillMethodNames);
    }
    static void Read(Image::FillMethod& v, const nlohmann::json& j, ReadContext&) {
        NamedEnumCodec<Image::FillMethod, 5>::Read(v, j, FillMethodNames);
    }
};

namespace {

// An enum as a template holds it: by name, or (older templates) by number.
struct EnumText {
    std::string name;
    // A negative value means that no usable number was read, and the setter in EnumProperty then
    // goes by name.
    long long number = -1;
};

}  // namespace

// Carries what the template held to the setter in EnumProperty without judging it, since the valid
// names are known only there.
template <>
struct FieldCodec<EnumText> {
    // Writes the name even when the value was once read as a number, so saving turns the numeric
    // form into the named one.
    static nlohmann::json Write(const EnumText& v, WriteContext&) { return v.name; }
    // Fills just one of the two members. JSON that is neither a string nor an integer is kept as
    // its text, so true becomes the name "true", which the setter can quote in its error.
    static void Read(EnumText& v, const nlohmann::json& j, ReadContext&) {
        if (j.is_string())
            v.name = j.get<std::string>();
        else if (j.is_number_integer())
            v.number = j.get<long long>();
        else
            v.name = j.dump();
    }
};

namespace {

// An enum authored by its name (or number); anything else is logged as an error naming the field
// and the value, which keeps its default.
template <class T, class E, std::size_t N>
void EnumProperty(TypeBuilder<T>& b, const char* field, E T::*member,
                  const std::array<const char*, N>& names) {
    // Both lambdas copy names, so a caller may pass a temporary array. The setter keeps field as a
    // bare pointer, which must outlive the registration, as a string literal does. The getter
    // indexes names without a range check, so each value the member can hold needs a name at its
    // index.
    b.template Property<EnumText>(
        field, [member, names](const T& t) { return EnumText{names[static_cast<std::size_t>(t.*member)]}; },
        [member, names, field](T& t, EnumText v) {
            // A number counts only from 0 to N - 1. With four names, 3 is stored directly, while 4
            // falls through to the name search, where the empty name matches nothing, and ends in
            // the error.
            if (v.number >= 0 && static_cast<std::size_t>(v.number) < N) {
                t.*member = static_cast<E>(v.number);
                return;
            }
            for (std::size_t i = 0; i < N; ++i)
                if (v.name == names[i]) {
                    t.*member = static_cast<E>(i);
                    return;
                }
            // Reached with the member unchanged. The message quotes the form the template used:
            // the number 9 for a direction gives: Unknown direction "9" in a template.
            EngineLog::Error(std::string("Unknown ") + field + " \"" +
                             (v.number >= 0 ? std::to_string(v.number) : v.name) + "\" in a template");
        });
}

}  // namespace

// The engine's own stored component types, under the names templates use.
void RegisterEngineTypes(TypeRegistry& r) {
    // The enums registered here come before the components whose fields use them; TextAnchor
    // serves both Text and LayoutGroup. Each name is paired with its enumerator, so unlike the
    // arrays above, the order of entries does not decide which value a name gets.
    r.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                              {"UpperCenter", TextAnchor::UpperCenter},
                                              {"UpperRight", TextAnchor::UpperRight},
                                              {"MiddleLeft", TextAnchor::MiddleLeft},
                                              {"MiddleCenter", TextAnchor::MiddleCenter},
                                              {"MiddleRight", TextAnchor::MiddleRight},
                                              {"LowerLeft", TextAnchor::LowerLeft},
                                              {"LowerCenter", TextAnchor::LowerCenter},
                                              {"LowerRight", TextAnchor::LowerRight}});
    r.RegisterEnum<CanvasScaler::ScaleMode>(
        "ScaleMode", {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                      {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
    r.RegisterEnum<CanvasScaler::ScreenMatchMode>(
        "ScreenMatchMode", {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                            {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                            {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
    r.RegisterEnum<ContentSizeFitter::FitMode>(
        "FitMode", {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                    {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
    r.RegisterEnum<AspectRatioFitter::AspectMode>(
        "AspectMode", {{"None", AspectRatioFitter::AspectMode::None},
                       {"WidthControlsHeight", AspectRatioFitter::AspectMode::WidthControlsHeight},
                       {"HeightControlsWidth", AspectRatioFitter::AspectMode::HeightControlsWidth},
                       {"FitInParent", AspectRatioFitter::AspectMode::FitInParent},
                       {"EnvelopeParent", AspectRatioFitter::AspectMode::EnvelopeParent}});
    // The root type, with no fields of its own. Below it, a base is registered before the types
    // that derive from it, such as Graphic before Image; keep that order when adding a type. The
    // base also matters to AssetCache, whose lookup falls back to subclasses: without an exact
    // entry, an Image template can answer a request for Graphic.
    r.Register<Component>("oudiro.Component");
    r.Register<Canvas, Component>("oudiro.Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor);
    r.Register<CanvasScaler, Component>("oudiro.CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    r.Register<CanvasGroup, Component>("oudiro.CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.Register<Mask, Component>("oudiro.Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    // Colour, outline, shadow and raycast settings are registered once here and not repeated for
    // Image, Text and ParticleSystem, which name Graphic as their base.
    r.Register<Graphic, Component>("oudiro.Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("outline", &Graphic::outline)
        .Field("outlineColor", &Graphic::outlineColor)
        .Field("outlineDistance", &Graphic::outlineDistance)
        .Field("shadow", &Graphic::shadow)
        .Field("shadowColor", &Graphic::shadowColor)
        .Field("shadowDistance", &Graphic::shadowDistance)
        .Property<std::vector<float>>(
            "raycastPadding",
            [](const Graphic& g) {
                // The member is a plain array, so its elements are copied out in index order into
                // a vector that can be stored as a list.
                return std::vector<float>(std::begin(g.raycastPadding), std::end(g.raycastPadding));
            },
            [](Graphic& g, std::vector<float> v) {
                // The length is checked before the copy because a longer list would write past the
                // array and a shorter one would replace only part of it. With three numbers, for
                // example, the error is logged and the old padding stays whole.
                if (v.size() != 4) {
                    EngineLog::Error("raycastPadding takes four numbers in a template");
                    return;
                }
                std::copy(v.begin(), v.end(), g.raycastPadding);
            });
    // The member type is stored under the key "imageType", so the key and the member name differ
    // here. Both imageType and fillMethod use the codecs above, which means an unknown name leaves
    // the field at its current value without a log entry.
    r.Register<Image, Graphic>("oudiro.Image")
        .Field("sprite", &Image::sprite)
        .Field("overrideSprite", &Image::overrideSprite)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("imageType", &Image::type)
        .Field("fillCenter", &Image::fillCenter)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("greyscale", &Image::greyscale)
        .Field("shine", &Image::shine)
        .Field("shineLocation", &Image::shineLocation)
        .Field("shineWidth", &Image::shineWidth)
        .Field("shineAngle", &Image::shineAngle)
        .Field("shineColor", &Image::shineColor);
    // The string itself goes through GetText and SetText instead of a member, and is registered
    // after the font and layout settings.
    r.Register<Text, Graphic>("oudiro.Text")
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("isRightToLeftText", &Text::isRightToLeftText)
        .Field("enableWordWrapping", &Text::enableWordWrapping)
        .Property<std::string>(
            "text", [](const Text& t) { return t.GetText(); },
            [](Text& t, std::string v) { t.SetText(std::move(v)); });
    r.Register<ParticleSystem, Graphic>("oudiro.ParticleSystem")
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("duration", &ParticleSystem::duration)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("useStartGradient", &ParticleSystem::useStartGradient)
        .Field("startGradient", &ParticleSystem::startGradient)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("seed", &ParticleSystem::seed);
    // Registered as "ButtonTransition", a more specific name than the nested C++ enum has.
    r.RegisterEnum<Button::Transition>("ButtonTransition", {{"None", Button::Transition::None},
                                                            {"ColorTint", Button::Transition::ColorTint},
                                                            {"SpriteSwap", Button::Transition::SpriteSwap}});
    r.Register<Button, Component>("oudiro.Button")
        .Field("interactable", &Button::interactable)
        .Field("transition", &Button::transition)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("colors", &Button::colors)
        .Field("spriteState", &Button::spriteState);
    r.Register<LayoutElement, Component>("oudiro.LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    r.Register<LayoutGroup, Component>("oudiro.LayoutGroup")
        .Property<std::vector<float>>(
            "padding",
            [](const LayoutGroup& g) {
                // Fixes the stored order as left, right, top, bottom, which the setter below must
                // follow. Padding of left 10, right 20, top 5 and bottom 0 is stored as 10, 20, 5,
                // 0.
                return std::vector<float>{g.padding.left, g.padding.right, g.padding.top, g.padding.bottom};
            },
            [](LayoutGroup& g, std::vector<float> v) {
                // A list of any other length is ignored without a log entry, unlike
                // raycastPadding, and the padding stays as it was. The check also keeps the four
                // index reads in range.
                if (v.size() == 4) g.padding = {v[0], v[1], v[2], v[3]};
            })
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childControlWidth", &LayoutGroup::childControlWidth)
        .Field("childControlHeight", &LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight)
        .Field("reverseArrangement", &LayoutGroup::reverseArrangement);
    // The horizontal and vertical groups add no fields of their own; they are registered so that
    // templates can name them, and their settings are the ones listed for LayoutGroup.
    r.Register<HorizontalLayoutGroup, LayoutGroup>("oudiro.HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup, LayoutGroup>("oudiro.VerticalLayoutGroup");
    r.Register<ContentSizeFitter, Component>("oudiro.ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    r.Register<AspectRatioFitter, Component>("oudiro.AspectRatioFitter")
        .Field("aspectMode", &AspectRatioFitter::aspectMode)
        .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
    r.Register<ScrollRect, Component>("oudiro.ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    r.Register<PooledList, Component>("oudiro.PooledList")
        .Field("capacity", &PooledList::capacity)
        .Field("itemTemplate", &PooledList::itemTemplate);
    r.Register<ToggleGroup, Component>("oudiro.ToggleGroup")
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // The on state is read through IsOn and written through SetIsOnWithoutNotify, not as a plain
    // member, and is registered after the group and graphic references.
    r.Register<Toggle, Component>("oudiro.Toggle")
        .Field("interactable", &Toggle::interactable)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Property<bool>(
            "isOn", [](const Toggle& t) { return t.IsOn(); },
            [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); });
    // Shared by Slider and Scrollbar, so the direction enums of both must number their values in
    // this order. "BottomToTop" is at index 2 and therefore sets the value 2 in either type.
    const std::array directions{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    {
        // The builder is kept in a variable because EnumProperty is a free function that takes it
        // by reference and cannot be part of the chain. The block limits the name b, which the
        // scrollbar and input field blocks use again.
        auto b = r.Register<Slider, Component>("oudiro.Slider")
                     .Field("fillRect", &Slider::fillRect)
                     .Field("handleRect", &Slider::handleRect)
                     .Field("minValue", &Slider::minValue)
                     .Field("maxValue", &Slider::maxValue)
                     .Field("wholeNumbers", &Slider::wholeNumbers)
                     .Field("interactable", &Slider::interactable);
        EnumProperty(b, "direction", &Slider::direction, directions);
        // After the range it is clamped to.
        b.Property<float>(
            "value", [](const Slider& s) { return s.Value(); },
            [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
    }
    {
        // Size and value have no plain field here: both go through setters, with size registered
        // before value.
        auto b = r.Register<Scrollbar, Component>("oudiro.Scrollbar")
                     .Field("handleRect", &Scrollbar::handleRect)
                     .Field("interactable", &Scrollbar::interactable)
                     .Property<float>(
                         "size", [](const Scrollbar& s) { return s.Size(); },
                         [](Scrollbar& s, float v) { s.SetSize(v); })
                     .Property<float>(
                         "value", [](const Scrollbar& s) { return s.Value(); },
                         [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); });
        EnumProperty(b, "direction", &Scrollbar::direction, directions);
    }
    {
        auto b = r.Register<InputField, Component>("oudiro.InputField")
                     .Field("textComponent", &InputField::textComponent)
                     .Field("placeholder", &InputField::placeholder)
                     .Field("characterLimit", &InputField::characterLimit)
                     .Field("asteriskChar", &InputField::asteriskChar)
                     .Field("interactable", &InputField::interactable)
                     .Field("caretColor", &InputField::caretColor)
                     .Field("caretWidth", &InputField::caretWidth)
                     .Field("caretBlinkRate", &InputField::caretBlinkRate)
                     .Field("selectionColor", &InputField::selectionColor);
        // The list is a temporary that the property copies. Index and enumerator value must agree
        // here too: "IntegerNumber" is at index 3, so the number 3 means the same as that name,
        // and 4 is logged as unknown.
        EnumProperty(b, "contentType", &InputField::contentType,
                     std::array{"Standard", "Password", "EmailAddress", "IntegerNumber"});
        // With two names, only 0 and 1 are accepted as numbers.
        EnumProperty(b, "lineType", &InputField::lineType, std::array{"SingleLine", "MultiLine"});
        // After the rules it is filtered by.
        b.Property<std::string>(
            "text", [](const InputField& f) { return f.GetText(); },
            [](InputField& f, std::string v) { f.SetText(v); });
    }
    // Volume goes through its getter and setter, so a loaded value takes the same path as one set
    // by code calling SetVolume.
    r.Register<AudioSource, Component>("oudiro.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property<float>(
            "volume", [](const AudioSource& a) { return a.Volume(); },
            [](AudioSource& a, float v) { a.SetVolume(v); });
    // The dictionary uses the codec of its SerializedDictionary base, and each asset in it is
    // written as an object with the single key "template" that refers to a component.
    r.Register<AssetCache, Component>("oudiro.AssetCache").Field("assets", &AssetCache::assets);
    // The listed references are what Awake passes to TemplateCache; one that is empty by then is
    // skipped.
    r.Register<PreCacheTemplates, Component>("oudiro.PreCacheTemplates")
        .Field("components", &PreCacheTemplates::components);
}

}  // namespace oudiro

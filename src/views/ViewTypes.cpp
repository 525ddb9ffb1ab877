/*
 * Tells the type registry which component types exist, what each derives from and which members
 * are stored under which names. Two structs that are not components, a tab and the view cache, get
 * JSON codecs of their own ahead of the registration. Both codecs work alike: writing puts out
 * every key, while reading reports a value that is not an object and leaves members alone when
 * their key is absent.
 */
#include "views/ViewTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "views/LayoutHelpers.h"
#include "views/LoomworkEngine.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/PooledListView.h"
#include "views/Popup.h"
#include "views/TabView.h"
#include "views/Transitions.h"

namespace oudiro {

// The specialisations stand above RegisterViewTypes because C++ wants them declared before any use
// that would instantiate them.
template <>
struct FieldCodec<Loomwork::TabView::Tab> {
    // The two references go through their own codecs with the same context, while the label is
    // written as plain text.
    static nlohmann::json Write(const Loomwork::TabView::Tab& t, WriteContext& w) {
        return {{"tabButton", FieldCodec<WeakRef<Button>>::Write(t.tabButton, w)},
                {"tabViewTemplate", FieldCodec<WeakRef<Loomwork::View>>::Write(t.tabViewTemplate, w)},
                {"tabLabelValue", t.tabLabelValue}};
    }
    static void Read(Loomwork::TabView::Tab& t, const nlohmann::json& j, ReadContext& ctx) {
        // Reports the mismatch and returns before any member is touched, so t keeps its earlier
        // values.
        if (!j.is_object()) {
            ctx.WrongType(j, "an object");
            return;
        }
        // This list has to match the keys in Write: a member added there needs its name here and a
        // read below.
        ctx.CheckKeys(j, {"tabButton", "tabViewTemplate", "tabLabelValue"});
        if (j.contains("tabButton")) FieldCodec<WeakRef<Button>>::Read(t.tabButton, j["tabButton"], ctx);
        if (j.contains("tabViewTemplate"))
            FieldCodec<WeakRef<Loomwork::View>>::Read(t.tabViewTemplate, j["tabViewTemplate"], ctx);
        // The type is tested first because get would throw on a number or null; in that case t
        // keeps the label it had.
        if (j.contains("tabLabelValue") && j["tabLabelValue"].is_string())
            t.tabLabelValue = j["tabLabelValue"].get<std::string>();
    }
};

// Read in place: the dictionaries settle their references after the whole tree is read.
template <>
struct FieldCodec<Loomwork::ViewCache> {
    static nlohmann::json Write(const Loomwork::ViewCache& c, WriteContext& w) {
        return {{"sceneAssets", FieldCodec<GameAssetDictionary>::Write(c.sceneAssets, w)},
                {"popupAssets", FieldCodec<GameAssetDictionary>::Write(c.popupAssets, w)}};
    }
    static void Read(Loomwork::ViewCache& c, const nlohmann::json& j, ReadContext& ctx) {
        // A wrong type leaves both dictionaries as they were.
        if (!j.is_object()) {
            ctx.WrongType(j, "an object");
            return;
        }
        ctx.CheckKeys(j, {"sceneAssets", "popupAssets"});
        // The two keys are independent: an object with only popupAssets fills that dictionary and
        // leaves sceneAssets unchanged.
        if (j.contains("sceneAssets"))
            FieldCodec<GameAssetDictionary>::Read(c.sceneAssets, j["sceneAssets"], ctx);
        if (j.contains("popupAssets"))
            FieldCodec<GameAssetDictionary>::Read(c.popupAssets, j["popupAssets"], ctx);
    }
};

}  // namespace oudiro

namespace oudiro::Loomwork {

void RegisterViewTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // View stands for the whole set: once it is registered, a further call returns here. Types
    // added below are therefore covered by the same check.
    if (r.Of<View>()) return;
    r.RegisterEnum<PopupFadeStyle>("PopupFadeStyle", {{"None", PopupFadeStyle::None},
                                                      {"FadeBackground", PopupFadeStyle::FadeBackground},
                                                      {"FadeBackgroundAndHideOnInteract",
                                                       PopupFadeStyle::FadeBackgroundAndHideOnInteract},
                                                      {"HideOnInteract", PopupFadeStyle::HideOnInteract}});
    // Enums are entered ahead of the components with fields of their type, as here for
    // ShowViewButton's showType.
    r.RegisterEnum<ShowViewType>("ShowViewType",
                                 {{"Scene", ShowViewType::Scene}, {"Popup", ShowViewType::Popup}});
    r.RegisterEnum<ExpansionType>("ExpansionType",
                                  {{"Expand", ExpansionType::Expand}, {"Contract", ExpansionType::Contract}});
    // The second template argument names the base, and bases come before the types derived from
    // them: View precedes DrillView, Scene, Popup and TabView. Only members listed with Field are
    // registered; the events, animations and the visible and transitioning flags are not.
    r.Register<View, Component>("Loomwork.View", "Loomwork")
        .Field("destroyAfterHiding", &View::destroyAfterHiding)
        .Field("isAlwaysInteractable", &View::isAlwaysInteractable)
        .Field("canvasGroup", &View::canvasGroup)
        .Field("transition", &View::transition)
        .Field("assetCache", &View::assetCache);
    // Adds no fields of its own, as its destroyed flag is run-time state.
    r.Register<DrillView, View>("Loomwork.DrillView", "Loomwork");
    r.Register<Scene, View>("Loomwork.Scene", "Loomwork")
        .Field("viewNames", &Scene::viewNames)
        .Field("allowMultipleSubviews", &Scene::allowMultipleSubviews)
        .Field("customParent", &Scene::customParent);
    r.Register<Popup, View>("Loomwork.Popup", "Loomwork").Field("fadeStyle", &Popup::fadeStyle);
    r.Register<TabView, View>("Loomwork.TabView", "Loomwork")
        .Field("tabs", &TabView::tabs)
        .Field("defaultTabIndex", &TabView::defaultTabIndex)
        .Field("tabContent", &TabView::tabContent)
        .Field("TabLabel", &TabView::TabLabel)
        .Field("selectedTabColor", &TabView::selectedTabColor)
        .Field("deselectedTabColor", &TabView::deselectedTabColor);
    // The current tween and the copy flag belong to a running instance and are not listed.
    r.Register<FadeView, Component>("Loomwork.FadeView", "Loomwork").Field("fadeImage", &FadeView::fadeImage);
    // The click subscription is left out, since it is made at run time; the button and the
    // template are what has to be stored.
    r.Register<ShowPopupButton, Component>("Loomwork.ShowPopupButton", "Loomwork")
        .Field("button", &ShowPopupButton::button)
        .Field("popupTemplate", &ShowPopupButton::popupTemplate);
    r.Register<ShowViewButton, Component>("Loomwork.ShowViewButton", "Loomwork")
        .Field("viewType", &ShowViewButton::viewType)
        .Field("showType", &ShowViewButton::showType);
    r.Register<MobileDeviceShortcuts, Component>("Loomwork.MobileDeviceShortcuts", "Loomwork");
    // The viewCache field is why the ViewCache codec above is needed.
    r.Register<LoomworkEngine, Component>("Loomwork.LoomworkEngine", "Loomwork")
        .Field("globalAssetCache", &LoomworkEngine::globalAssetCache)
        .Field("startingViewType", &LoomworkEngine::startingViewType)
        .Field("skipStartingScene", &LoomworkEngine::skipStartingScene)
        .Field("viewCache", &LoomworkEngine::viewCache);
    // Derives from CanvasScaler, a type this function does not register itself.
    r.Register<AspectCanvasScaler, CanvasScaler>("Loomwork.AspectCanvasScaler", "Loomwork")
        .Field("iPhoneAspectRatio", &AspectCanvasScaler::iPhoneAspectRatio)
        .Field("iPadAspectRatio", &AspectCanvasScaler::iPadAspectRatio);
    r.Register<PooledListView, Component>("Loomwork.PooledListView", "Loomwork")
        .Field("cellTemplate", &PooledListView::cellTemplate)
        .Field("content", &PooledListView::content)
        .Field("itemCount", &PooledListView::itemCount);
    // The registered name has a capital E while the member is expansionType. The string is
    // separate from the C++ name, so renaming the member does not change it.
    r.Register<RectTransformExpander, Component>("Loomwork.RectTransformExpander", "Loomwork")
        .Field("ExpansionType", &RectTransformExpander::expansionType);
}

}  // namespace oudiro::Loomwork

/*
 * Enters the display widgets in the shared type registry, each under a name beginning "oudiro."
 * with its base type and the members that templates can set by name. The public function returns
 * early if the set is already known, enters the enum names, then chains a Field() call onto
 * Register() for each member it offers. RegisterWidgetTypes() has to run first, since the easing
 * names come from there. The keys are strings separate from the C++ names, so renaming a member
 * leaves its key as it was until the string is changed too.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "visuals/StaticAvatar.h"
#include "widgets/BuildInfoText.h"
#include "widgets/ChildElementFitter.h"
#include "widgets/DisplayGallery.h"
#include "widgets/Flipper.h"
#include "widgets/LayoutAdjusters.h"
#include "widgets/MobileSafeAreaAdjuster.h"
#include "widgets/ParticleEffect.h"
#include "widgets/PieChart.h"
#include "widgets/PlayerBadge.h"
#include "widgets/ProfilePanel.h"
#include "widgets/ShineAnimation.h"
#include "widgets/SoundTicker.h"
#include "widgets/Spinner.h"
#include "widgets/TextNumberAnimator.h"
#include "widgets/TileImages.h"
#include "widgets/UIBarGraph.h"
#include "widgets/UISpotlight.h"
#include "widgets/WidgetTypes.h"

namespace oudiro {

namespace {

// The rotation names templates use (the easings are entered with the interactive widgets, which
// RegisterWidgetTypes() registers first).
void RegisterMotionEnums(TypeRegistry& r) {
    // RotateMode belongs to the tween library, so other registration code could enter it too; it
    // is added only when the registry does not know it. The enums below need no such test, as they
    // sit behind the early return of RegisterDisplayWidgetTypes().
    if (!r.FindEnum(typeid(RotateMode)))
        r.RegisterEnum<RotateMode>(
            "RotateMode",
            {{"Literal", RotateMode::Literal}, {"Shortest", RotateMode::Shortest}, {"Add", RotateMode::Add}});
}

}  // namespace

void RegisterDisplayWidgetTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // TextNumberAnimator stands for the whole set: once it is known, a second call returns here
    // and enters nothing twice, the gallery at the end included. Keep its registration in this
    // function, and put new entries below this line.
    if (r.Of<TextNumberAnimator>()) return;
    RegisterMotionEnums(r);
    // Nested enums carry their owner's name and a dot, which keeps this Horizontal and Vertical
    // apart from those of ScrollingTileImage.Direction.
    r.RegisterEnum<UIBarGraph::Orientation>("UIBarGraph.Orientation",
                                            {{"Horizontal", UIBarGraph::Orientation::Horizontal},
                                             {"Vertical", UIBarGraph::Orientation::Vertical}});
    // Values are paired with names rather than numbers, so reordering the C++ enum does not change
    // what "Maximum" means. A new enumerator needs its own pair here before it has a name.
    r.RegisterEnum<ChildElementFitter::SizeStyle>("ChildElementFitter.SizeStyle",
                                                  {{"None", ChildElementFitter::SizeStyle::None},
                                                   {"Additive", ChildElementFitter::SizeStyle::Additive},
                                                   {"Maximum", ChildElementFitter::SizeStyle::Maximum}});
    r.RegisterEnum<MobileSafeAreaAdjuster::ExpansionType>(
        "MobileSafeAreaAdjuster.ExpansionType",
        {{"Contract", MobileSafeAreaAdjuster::ExpansionType::Contract},
         {"Expand", MobileSafeAreaAdjuster::ExpansionType::Expand}});

    r.Register<TextNumberAnimator, Component>("oudiro.TextNumberAnimator")
        .Field("textField", &TextNumberAnimator::textField)
        .Field("scaleUpDuration", &TextNumberAnimator::scaleUpDuration)
        .Field("scaleDownDuration", &TextNumberAnimator::scaleDownDuration)
        .Field("scaleUpFactor", &TextNumberAnimator::scaleUpFactor)
        .Field("alwaysShowSign", &TextNumberAnimator::alwaysShowSign)
        .Field("hideZero", &TextNumberAnimator::hideZero)
        .Field("lastNumber", &TextNumberAnimator::lastNumber);
    r.Register<UIBarGraph, Component>("oudiro.UIBarGraph")
        .Field("orientation", &UIBarGraph::orientation)
        .Field("bars", &UIBarGraph::bars);
    // PieChart and PieChartV2 are separate entries that share no field name and both have
    // Component as base, so data written for one does not fit the other by changing the type name
    // alone.
    r.Register<PieChart, Component>("oudiro.PieChart").Field("pieSliceImages", &PieChart::pieSliceImages);
    r.Register<PieChartV2, Component>("oudiro.PieChartV2")
        .Field("slices", &PieChartV2::slices)
        .Field("values", &PieChartV2::values)
        .Field("optionalLegend", &PieChartV2::optionalLegend)
        .Field("perSliceAnimDuration", &PieChartV2::perSliceAnimDuration)
        .Field("perSliceAnimDelay", &PieChartV2::perSliceAnimDelay)
        .Field("animEase", &PieChartV2::animEase)
        .Field("coverUpperRotator", &PieChartV2::coverUpperRotator)
        .Field("noContentSlice", &PieChartV2::noContentSlice);

    // The two fitters are set up differently: this one has an additive field for each axis and a
    // transformMaxSize, while ChildElementFitter has a size style for each axis plus minimums and
    // a spacing.
    r.Register<ChildContentFitter, Component>("oudiro.ChildContentFitter")
        .Field("targetChildren", &ChildContentFitter::targetChildren)
        .Field("ignoreInactiveChildren", &ChildContentFitter::ignoreInactiveChildren)
        .Field("additiveHorizontalSize", &ChildContentFitter::additiveHorizontalSize)
        .Field("additiveVerticalSize", &ChildContentFitter::additiveVerticalSize)
        .Field("transformMaxSize", &ChildContentFitter::transformMaxSize)
        .Field("margin", &ChildContentFitter::margin);
    r.Register<ChildElementFitter, Component>("oudiro.ChildElementFitter")
        .Field("targetChildren", &ChildElementFitter::targetChildren)
        .Field("ignoreInactiveChildren", &ChildElementFitter::ignoreInactiveChildren)
        .Field("minimumWidth", &ChildElementFitter::minimumWidth)
        .Field("minimumHeight", &ChildElementFitter::minimumHeight)
        .Field("horizontalSizeStyle", &ChildElementFitter::horizontalSizeStyle)
        .Field("verticalSizeStyle", &ChildElementFitter::verticalSizeStyle)
        .Field("margin", &ChildElementFitter::margin)
        .Field("spacing", &ChildElementFitter::spacing);
    r.Register<MobileSafeAreaAdjuster, Component>("oudiro.MobileSafeAreaAdjuster")
        .Field("expansionType", &MobileSafeAreaAdjuster::expansionType)
        .Field("marginPerSide", &MobileSafeAreaAdjuster::marginPerSide);
    // In place of an expansion type this one has two fields, contractTransforms and
    // expandTransforms, with one marginPerSide beside them, so a single component can name
    // transforms for both directions.
    r.Register<MobileSafeAreaMultiAdjuster, Component>("oudiro.MobileSafeAreaMultiAdjuster")
        .Field("contractTransforms", &MobileSafeAreaMultiAdjuster::contractTransforms)
        .Field("expandTransforms", &MobileSafeAreaMultiAdjuster::expandTransforms)
        .Field("marginPerSide", &MobileSafeAreaMultiAdjuster::marginPerSide);

    r.Register<Spinner, Component>("oudiro.Spinner")
        .Field("spinSpeedPerSecond", &Spinner::spinSpeedPerSecond)
        .Field("flipDirection", &Spinner::flipDirection);
    // The ease field, like animEase above and the two flip eases below, relies on easing names
    // entered beforehand.
    r.Register<Rotator, Component>("oudiro.Rotator")
        .Field("stepAmount", &Rotator::stepAmount)
        .Field("stepTime", &Rotator::stepTime)
        .Field("ease", &Rotator::ease);

    r.RegisterEnum<ScrollingTileImage::Direction>("ScrollingTileImage.Direction",
                                                  {{"Horizontal", ScrollingTileImage::Direction::Horizontal},
                                                   {"Vertical", ScrollingTileImage::Direction::Vertical}});
    // The one entry with Image rather than Component as its base. It adds no field of its own; a
    // member that templates should set has to be chained on here.
    r.Register<InfiniteTileImage, Image>("oudiro.InfiniteTileImage");
    // The key TileDirection has a capital, as the member does. Keys are plain strings, so the
    // compiler does not catch a misspelt one.
    r.Register<ScrollingTileImage, Component>("oudiro.ScrollingTileImage")
        .Field("image", &ScrollingTileImage::image)
        .Field("TileDirection", &ScrollingTileImage::TileDirection);
    r.Register<SoundTicker, Component>("oudiro.SoundTicker").Field("source", &SoundTicker::source);
    r.Register<TextPivotResetter, Component>("oudiro.TextPivotResetter")
        .Field("text", &TextPivotResetter::text)
        .Field("otherT", &TextPivotResetter::otherT);
    r.Register<ImageExpander, Component>("oudiro.ImageExpander").Field("image", &ImageExpander::image);
    r.Register<BuildInfoText, Component>("oudiro.BuildInfoText")
        .Field("textField", &BuildInfoText::textField)
        .Field("displayFormat", &BuildInfoText::displayFormat);
    r.Register<ParticleEffect, Component>("oudiro.ParticleEffect")
        .Field("effectDelay", &ParticleEffect::effectDelay)
        .Field("particleSystems", &ParticleEffect::particleSystems)
        .Field("soundEffects", &ParticleEffect::soundEffects);

    r.Register<ShineAnimation, Component>("oudiro.ShineAnimation")
        .Field("image", &ShineAnimation::image)
        .Field("effectAnimator", &ShineAnimation::effectAnimator)
        .Field("autoPlay", &ShineAnimation::autoPlay)
        .Field("useMaterialCopy", &ShineAnimation::useMaterialCopy)
        .Field("overrideMaterialCopyShineWidth", &ShineAnimation::overrideMaterialCopyShineWidth);
    // A pointer to a member can be taken here only if a free function may access that member, so
    // _canvasGroup has to stay accessible in spite of its underscore, as do _nativeSize and
    // _badgeConfig of PlayerBadge.
    r.Register<UISpotlight, Component>("oudiro.UISpotlight")
        .Field("spotlightImage", &UISpotlight::spotlightImage)
        .Field("spotlightBorders", &UISpotlight::spotlightBorders)
        .Field("_canvasGroup", &UISpotlight::_canvasGroup)
        .Field("followTargetSizeOffsetX", &UISpotlight::followTargetSizeOffsetX)
        .Field("followTargetSizeOffsetY", &UISpotlight::followTargetSizeOffsetY);
    // registeredFlippers is not entered as a field: the panels add themselves to it in
    // Flipper::Awake(), through the group reference entered below.
    r.Register<FlipperGroup, Component>("oudiro.FlipperGroup")
        .Field("onlyAllowOneFacingBack", &FlipperGroup::onlyAllowOneFacingBack);
    // rotmode uses the names from RegisterMotionEnums(). IsFacingFront can start out false, but
    // Awake() does not switch the faces to match, so a template that sets it also has to set which
    // of frontFace and backFace is active. The first ToggleFlip() then turns the panel to its
    // front.
    r.Register<Flipper, Component>("oudiro.Flipper")
        .Field("startDuration", &Flipper::startDuration)
        .Field("endDuration", &Flipper::endDuration)
        .Field("rotateAngle", &Flipper::rotateAngle)
        .Field("rotmode", &Flipper::rotmode)
        .Field("startFlipEase", &Flipper::startFlipEase)
        .Field("endFlipEase", &Flipper::endFlipEase)
        .Field("frontFace", &Flipper::frontFace)
        .Field("backFace", &Flipper::backFace)
        .Field("group", &Flipper::group)
        .Field("IsFacingFront", &Flipper::IsFacingFront);

    r.Register<PlayerBadge, Component>("oudiro.PlayerBadge")
        .Field("crownImage", &PlayerBadge::crownImage)
        .Field("shapeImage", &PlayerBadge::shapeImage)
        .Field("maskImage", &PlayerBadge::maskImage)
        .Field("iconImage", &PlayerBadge::iconImage)
        .Field("_nativeSize", &PlayerBadge::_nativeSize)
        .Field("_badgeConfig", &PlayerBadge::_badgeConfig)
        .Field("crownYPos", &PlayerBadge::crownYPos)
        .Field("iconYPos", &PlayerBadge::iconYPos)
        .Field("maskOffset", &PlayerBadge::maskOffset);
    r.Register<ProfilePanel, Component>("oudiro.ProfilePanel")
        .Field("avatar", &ProfilePanel::avatar)
        .Field("playerNameLabel", &ProfilePanel::playerNameLabel)
        .Field("rankImage", &ProfilePanel::rankImage)
        .Field("rankSlider", &ProfilePanel::rankSlider)
        .Field("goldenCardsLabel", &ProfilePanel::goldenCardsLabel)
        .Field("levelLabel", &ProfilePanel::levelLabel)
        .Field("levelSlider", &ProfilePanel::levelSlider)
        .Field("countryFlag", &ProfilePanel::countryFlag)
        .Field("autoLoadLocalProfile", &ProfilePanel::autoLoadLocalProfile);
    r.Register<LocalPlayerPanel, Component>("oudiro.LocalPlayerPanel")
        .Field("playerPanel", &LocalPlayerPanel::playerPanel);

    // The panels' avatar: the visuals library does not enter it itself.
    if (!r.Of<StaticAvatar>())
        r.Register<StaticAvatar, Component>("oudiro.StaticAvatar")
            .Field("spriteSize", &StaticAvatar::spriteSize);
    // Runs last and behind the same early return, so the gallery is entered after the counter, bar
    // graph, pie chart, flipper and spotlight types that its references point to.
    RegisterDisplayGallery(r);
}

}  // namespace oudiro

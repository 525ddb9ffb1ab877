/*
 * Describes the interactive widgets to the type registry: a class name, its base and its fields,
 * each field as a string paired with a pointer to the member. RegisterInteractiveWidgetTypes is
 * the entry point; it fetches the shared registry and passes it by reference to one helper per
 * group, so the helpers keep no state of their own. The compiler checks the member pointers but
 * not the strings, so renaming a member leaves the old string in place until it is changed by
 * hand. A new member stays out of the registration until it gets a Field line.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "views/View.h"
#include "widgets/CanvasToggle.h"
#include "widgets/ControlsGallery.h"
#include "widgets/FeltboxButton.h"
#include "widgets/IAPStoreButton.h"
#include "widgets/InfoPanel.h"
#include "widgets/LoadingView.h"
#include "widgets/NotificationBadge.h"
#include "widgets/NotificationView.h"
#include "widgets/RootToggle.h"
#include "widgets/ToggleExtended.h"
#include "widgets/ToggleImage.h"
#include "widgets/ToggleSwitch.h"
#include "widgets/ToggleTintTransitioner.h"
#include "widgets/ToggleViewFilters.h"
#include "widgets/UISwitch.h"
#include "widgets/UnreadNotificationsCounter.h"
#include "widgets/WidgetTypes.h"

namespace oudiro {

namespace {

// Pairs each name with its enumerator explicitly, so reordering the enum does not change what a
// name means here. Besides Unset and Linear there are ten curve families, each in an In, Out and
// InOut form, which makes 32 entries; a new family needs three more.
void RegisterEases(TypeRegistry& r) {
    r.RegisterEnum<Ease>("Ease", {{"Unset", Ease::Unset},           {"Linear", Ease::Linear},
                                  {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
                                  {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
                                  {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                                  {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
                                  {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
                                  {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
                                  {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
                                  {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
                                  {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                                  {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
                                  {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
                                  {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                                  {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
                                  {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
                                  {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce}});
}

// Lists the members meant to be set from outside. LoadingView's shown, fadeViewShown and
// shownSince are left out because Show and Hide manage them while the overlay runs.
void RegisterLoading(TypeRegistry& r) {
    r.Register<LoadingView, Component>("oudiro.LoadingView")
        .Field("loadingTransform", &LoadingView::loadingTransform)
        .Field("fadeImage", &LoadingView::fadeImage)
        .Field("offsetFromBottom", &LoadingView::offsetFromBottom);
    // controlObjectActivation decides whether LoadingPanel::HideLoading also deactivates the
    // object after the fade; its default is true.
    r.Register<LoadingPanel, Component>("oudiro.LoadingPanel")
        .Field("canvasGroup", &LoadingPanel::canvasGroup)
        .Field("controlObjectActivation", &LoadingPanel::controlObjectActivation);
}

void RegisterNotifications(TypeRegistry& r) {
    r.Register<NotificationView, Component>("oudiro.NotificationView")
        .Field("mainCanvasGroup", &NotificationView::mainCanvasGroup)
        .Field("coinView", &NotificationView::coinView);
    // The badge's count is not a field. It starts at -1 and changes through Count(int), which
    // updates the label and the visibility with it; setting the number alone would leave those two
    // out of step.
    r.Register<NotificationBadge, Component>("oudiro.NotificationBadge")
        .Field("countLabel", &NotificationBadge::countLabel);
    r.Register<UnreadNotificationsCounter, Component>("oudiro.UnreadNotificationsCounter")
        .Field("image", &UnreadNotificationsCounter::image)
        .Field("counterText", &UnreadNotificationsCounter::counterText);
}

void RegisterToggles(TypeRegistry& r) {
    // The enum goes in before CanvasToggle, whose toggleStyle is described further down in this
    // helper. As with the eases, names are tied to enumerators and not to positions.
    r.RegisterEnum<ObjectToggleStyle>(
        "ObjectToggleStyle", {{"ControlGroupInteractability", ObjectToggleStyle::ControlGroupInteractability},
                              {"ControlObjectActiveState", ObjectToggleStyle::ControlObjectActiveState}});
    // The second template argument names the base, here Image. The list holds just the two sprites
    // ToggleImage adds; nothing from Image is repeated.
    r.Register<ToggleImage, Image>("oudiro.ToggleImage")
        .Field("offSprite", &ToggleImage::offSprite)
        .Field("onSprite", &ToggleImage::onSprite);
    // Several entries come in on and off pairs. Where both members of a pair share a type, a
    // string joined to the opposite member would still compile, so compare each string with its
    // pointer when editing.
    r.Register<ToggleSwitch, Component>("oudiro.ToggleSwitch")
        .Field("image", &ToggleSwitch::image)
        .Field("imageOnColor", &ToggleSwitch::imageOnColor)
        .Field("imageOffColor", &ToggleSwitch::imageOffColor)
        .Field("otherImage", &ToggleSwitch::otherImage)
        .Field("otherImageOnSprite", &ToggleSwitch::otherImageOnSprite)
        .Field("otherImageOffSprite", &ToggleSwitch::otherImageOffSprite)
        .Field("knobTransform", &ToggleSwitch::knobTransform)
        .Field("knobOnPosition", &ToggleSwitch::knobOnPosition)
        .Field("knobOffPosition", &ToggleSwitch::knobOffPosition)
        .Field("animationDuration", &ToggleSwitch::animationDuration)
        .Field("animationEase", &ToggleSwitch::animationEase);
    r.Register<ToggleExtended, Toggle>("oudiro.ToggleExtended")
        .Field("graphicColorState", &ToggleExtended::graphicColorState);
    r.Register<ToggleTintTransitioner, Component>("oudiro.ToggleTintTransitioner")
        .Field("onColor", &ToggleTintTransitioner::onColor)
        .Field("offColor", &ToggleTintTransitioner::offColor)
        .Field("graphics", &ToggleTintTransitioner::graphics)
        .Field("toggle", &ToggleTintTransitioner::toggle);
    // RootToggle is registered over Toggle, as ToggleExtended is, while ToggleSwitch, CanvasToggle
    // and UISwitch are registered as plain components. The base given here has to follow the class
    // declaration when that changes.
    r.Register<RootToggle, Toggle>("oudiro.RootToggle")
        .Field("onRoot", &RootToggle::onRoot)
        .Field("offRoot", &RootToggle::offRoot)
        .Field("onCanvas", &RootToggle::onCanvas)
        .Field("offCanvas", &RootToggle::offCanvas)
        .Field("resizeElement", &RootToggle::resizeElement)
        .Field("resizeDelay", &RootToggle::resizeDelay)
        .Field("resizeDuration", &RootToggle::resizeDuration)
        .Field("fadeInDuration", &RootToggle::fadeInDuration)
        .Field("fadeOutDuration", &RootToggle::fadeOutDuration)
        .Field("fadeInDelay", &RootToggle::fadeInDelay)
        .Field("fadeOutDelay", &RootToggle::fadeOutDelay)
        .Field("resizeEase", &RootToggle::resizeEase);
    r.Register<CanvasToggle, Component>("oudiro.CanvasToggle")
        .Field("defaultState", &CanvasToggle::defaultState)
        .Field("onCanvas", &CanvasToggle::onCanvas)
        .Field("offCanvas", &CanvasToggle::offCanvas)
        .Field("fadeDuration", &CanvasToggle::fadeDuration)
        .Field("crossFadeAmount", &CanvasToggle::crossFadeAmount)
        .Field("toggleStyle", &CanvasToggle::toggleStyle);
    // The strings repeat the members' exact spelling, down to the small k in turnedOffknobColor
    // and turnedOnknobColor. Correcting the case in one place alone would make string and member
    // differ.
    r.Register<UISwitch, Component>("oudiro.UISwitch")
        .Field("knob", &UISwitch::knob)
        .Field("bg", &UISwitch::bg)
        .Field("turnedOffBGColor", &UISwitch::turnedOffBGColor)
        .Field("turnedOffknobColor", &UISwitch::turnedOffknobColor)
        .Field("turnedOnBGColor", &UISwitch::turnedOnBGColor)
        .Field("turnedOnknobColor", &UISwitch::turnedOnknobColor);
    r.Register<ToggleViewFilters, Component>("oudiro.ToggleViewFilters")
        .Field("outline", &ToggleViewFilters::outline);
}

void RegisterButtons(TypeRegistry& r) {
    r.Register<FeltboxButton, Button>("oudiro.FeltboxButton")
        .Field("extraTransitions", &FeltboxButton::extraTransitions)
        .Field("scaleAnimationEnabled", &FeltboxButton::scaleAnimationEnabled)
        .Field("scaleAnimationPercentage", &FeltboxButton::scaleAnimationPercentage)
        .Field("scaleAnimationDuration", &FeltboxButton::scaleAnimationDuration)
        .Field("disabledTranslationKey", &FeltboxButton::disabledTranslationKey)
        .Field("raiseOnClickEventWhenDisabled", &FeltboxButton::raiseOnClickEventWhenDisabled)
        .Field("disableClickSFX", &FeltboxButton::disableClickSFX);
    // margin serves twice when the bubble is placed: as the gap kept to the screen's edge and as
    // the distance the arrow keeps from the bubble's ends. shownFrame is left out because
    // ViewWillShow sets it.
    r.Register<InfoPanel, Loomwork::View>("oudiro.InfoPanel")
        .Field("pointerRect", &InfoPanel::pointerRect)
        .Field("textField", &InfoPanel::textField)
        .Field("margin", &InfoPanel::margin);
    // allowCloseAt is public but not listed: Show overwrites it with the current game time plus
    // forceOpenForSeconds, so a value set beforehand would be lost.
    r.Register<InfoScreen, Loomwork::View>("oudiro.InfoScreen")
        .Field("forceOpenForSeconds", &InfoScreen::forceOpenForSeconds);
    // The underscore is part of both the member's name and its string. packageID is 0 until it is
    // set.
    r.Register<IAPStoreButton, Component>("oudiro.IAPStoreButton")
        .Field("_button", &IAPStoreButton::_button)
        .Field("packageID", &IAPStoreButton::packageID);
}

// Runs after the other helpers, so widget classes such as ToggleSwitch and NotificationBadge are
// already registered when the gallery's toggleSwitch and badge fields are described.
void RegisterGallery(TypeRegistry& r) {
    r.Register<ControlsGallery, Component>("oudiro.ControlsGallery")
        .Field("assetCache", &ControlsGallery::assetCache)
        .Field("languageButton", &ControlsGallery::languageButton)
        .Field("lockedButton", &ControlsGallery::lockedButton)
        .Field("lockedMessageKey", &ControlsGallery::lockedMessageKey)
        .Field("loadingButton", &ControlsGallery::loadingButton)
        .Field("loadingSeconds", &ControlsGallery::loadingSeconds)
        .Field("coinsButton", &ControlsGallery::coinsButton)
        .Field("switchButton", &ControlsGallery::switchButton)
        .Field("toggleSwitch", &ControlsGallery::toggleSwitch)
        .Field("canvasButton", &ControlsGallery::canvasButton)
        .Field("canvasToggle", &ControlsGallery::canvasToggle)
        .Field("selector", &ControlsGallery::selector)
        .Field("badgeButton", &ControlsGallery::badgeButton)
        .Field("badge", &ControlsGallery::badge);
}

}  // namespace

void RegisterInteractiveWidgetTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // LoadingView stands for the whole set: once it is known, a repeated call returns before
    // anything is registered twice. Registering LoadingView somewhere else first would therefore
    // make this function skip every group below.
    if (r.Of<LoadingView>()) return;
    // The eases go first, so Ease is known before the toggles with their animationEase and
    // resizeEase fields are described.
    RegisterEases(r);
    RegisterLoading(r);
    RegisterNotifications(r);
    RegisterToggles(r);
    RegisterButtons(r);
    RegisterGallery(r);
}

}  // namespace oudiro

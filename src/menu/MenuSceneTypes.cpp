/*
 * Enters the main menu scene in the type registry, together with its navigation, pages, venue
 * panels, invitation popup and tutorial types. Each Register call names a class, its base and a
 * text key, then chains one Field call per authored member. Two enums are entered along the way as
 * lists of names and values. TutorialView is entered before the class derived from it, and a
 * single check at the start keeps a repeated call from entering the batch again.
 */
#include "engine/assets/TypeRegistry.h"
#include "menu/MenuTypes.h"
#include "menu/TeamModeSelector.h"
#include "menu/TrixMainMenuButtonsView.h"
#include "menu/TrixMainMenuNavigation.h"
#include "menu/TrixMainMenuScene.h"
#include "menu/TrixMatchInvitePopup.h"
#include "menu/TrixSinglePlayerSelectionView.h"
#include "menu/TrixTutorialView.h"
#include "menu/TrixVenueDetailView.h"
#include "menu/TrixVenuesView.h"
#include "menu/VenueInvitePanel.h"

namespace oudiro {

// Runs second in RegisterMenuTypes, after the popups. It has its own guard, so it does not depend
// on whether the popup half returned early.
void RegisterMenuSceneTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // The scene is the first type entered below and stands for the whole batch. Moving its
    // registration elsewhere, or calling that first, would cause everything after this line to be
    // skipped.
    if (r.Of<TrixMainMenuScene>()) return;
    using Loomwork::Popup;
    using Loomwork::View;
    // The base is MainMenuScene, not View. The online and offline headers are separate fields, and
    // the inbox, friends and shop each have a notification badge of their own.
    r.Register<TrixMainMenuScene, MainMenuScene>("Menu.TrixMainMenuScene", "Menu")
        .Field("footerImage", &TrixMainMenuScene::footerImage)
        .Field("footerAnimationDuration", &TrixMainMenuScene::footerAnimationDuration)
        .Field("navigation", &TrixMainMenuScene::navigation)
        .Field("onlineHeader", &TrixMainMenuScene::onlineHeader)
        .Field("offlineHeader", &TrixMainMenuScene::offlineHeader)
        .Field("goOnlineButton", &TrixMainMenuScene::goOnlineButton)
        .Field("profileButton", &TrixMainMenuScene::profileButton)
        .Field("inboxButton", &TrixMainMenuScene::inboxButton)
        .Field("coinsButton", &TrixMainMenuScene::coinsButton)
        .Field("inboxNotificationBadge", &TrixMainMenuScene::inboxNotificationBadge)
        .Field("friendsNotificationBadge", &TrixMainMenuScene::friendsNotificationBadge)
        .Field("shopNotificationBadge", &TrixMainMenuScene::shopNotificationBadge);
    // There are six buttons but only four prefabs: the contact and more-games buttons have no
    // prefab field here. When adding a destination, decide whether it needs a button alone or a
    // button and a prefab.
    r.Register<TrixMainMenuNavigation, Component>("Menu.TrixMainMenuNavigation", "Menu")
        .Field("shopButton", &TrixMainMenuNavigation::shopButton)
        .Field("settingsButton", &TrixMainMenuNavigation::settingsButton)
        .Field("friendsButton", &TrixMainMenuNavigation::friendsButton)
        .Field("contactUsButton", &TrixMainMenuNavigation::contactUsButton)
        .Field("moreGamesButton", &TrixMainMenuNavigation::moreGamesButton)
        .Field("tutorialButton", &TrixMainMenuNavigation::tutorialButton)
        .Field("shopViewPrefab", &TrixMainMenuNavigation::shopViewPrefab)
        .Field("settingsPrefab", &TrixMainMenuNavigation::settingsPrefab)
        .Field("friendsPrefab", &TrixMainMenuNavigation::friendsPrefab)
        .Field("tutorialPrefab", &TrixMainMenuNavigation::tutorialPrefab);
    // The first choice of the menu, single player or multiplayer, is just two button fields. What
    // the buttons do is not part of the registration.
    r.Register<TrixMainMenuButtonsView, View>("Menu.TrixMainMenuButtonsView", "Menu")
        .Field("singleplayerButton", &TrixMainMenuButtonsView::singleplayerButton)
        .Field("multiplayerButton", &TrixMainMenuButtonsView::multiplayerButton);
    // Three mode fields cover classic, complex and mixed. The TrixGameStyle enum below also has
    // Super, which has no field on this page.
    r.Register<TrixSinglePlayerSelectionView, View>("Menu.TrixSinglePlayerSelectionView", "Menu")
        .Field("classicMode", &TrixSinglePlayerSelectionView::classicMode)
        .Field("complexMode", &TrixSinglePlayerSelectionView::complexMode)
        .Field("mixedMode", &TrixSinglePlayerSelectionView::mixedMode)
        .Field("gameModeSelection", &TrixSinglePlayerSelectionView::gameModeSelection)
        .Field("playButton", &TrixSinglePlayerSelectionView::playButton)
        .Field("continueButton", &TrixSinglePlayerSelectionView::continueButton);
    // Enum names are entered without the "Menu." prefix that the classes carry. Each text is bound
    // to its enumerator explicitly, so reordering the pairs does not change what a name means.
    r.RegisterEnum<TeamMode>("TeamMode", {{"Solo", TeamMode::Solo}, {"Team", TeamMode::Team}});
    // The same binding for the four game styles. An enumerator added to TrixGameStyle gets no
    // registered name until a pair is added here, and the compiler does not point that out.
    r.RegisterEnum<TrixGameStyle>("TrixGameStyle", {{"Classic", TrixGameStyle::Classic},
                                                    {"Mixed", TrixGameStyle::Mixed},
                                                    {"Complex", TrixGameStyle::Complex},
                                                    {"Super", TrixGameStyle::Super}});
    // The selector's defaultTeamMode is not listed, since Awake overwrites it from the stored
    // preference. selectionImage may stay unset in a layout: Awake then looks for an Image on
    // selectionRect.
    r.Register<TeamModeSelector, Component>("Menu.TeamModeSelector", "Menu")
        .Field("soloLabel", &TeamModeSelector::soloLabel)
        .Field("teamLabel", &TeamModeSelector::teamLabel)
        .Field("selectionRect", &TeamModeSelector::selectionRect)
        .Field("toggleButton", &TeamModeSelector::toggleButton)
        .Field("soloButtonSprite", &TeamModeSelector::soloButtonSprite)
        .Field("teamButtonSprite", &TeamModeSelector::teamButtonSprite)
        .Field("selectionImage", &TeamModeSelector::selectionImage);
    // The panel has two buttons, the main one and a separate info button, so each needs its own
    // reference.
    r.Register<TrixVenuePanel, Component>("Menu.TrixVenuePanel", "Menu")
        .Field("gameMode", &TrixVenuePanel::gameMode)
        .Field("teamModeIndicator", &TrixVenuePanel::teamModeIndicator)
        .Field("playerCountLabel", &TrixVenuePanel::playerCountLabel)
        .Field("button", &TrixVenuePanel::button)
        .Field("venueFlipper", &TrixVenuePanel::venueFlipper)
        .Field("infoButton", &TrixVenuePanel::infoButton);
    // The info prefab is registered with the view and not with each panel, while the panels carry
    // the info buttons. The flip delay is authored here as well, so its timing can be tuned
    // without touching code.
    r.Register<TrixVenuesView, View>("Menu.TrixVenuesView", "Menu")
        .Field("teamModeSelector", &TrixVenuesView::teamModeSelector)
        .Field("venuePanels", &TrixVenuesView::venuePanels)
        .Field("info_teamModePrefab", &TrixVenuesView::info_teamModePrefab)
        .Field("perVenueFlipDelay", &TrixVenuesView::perVenueFlipDelay);
    // A single reward choice. The lock picture is a separate field from the reward's own image, so
    // both can be present on one button.
    r.Register<VenueRewardButton, Component>("Menu.VenueRewardButton", "Menu")
        .Field("button", &VenueRewardButton::button)
        .Field("image", &VenueRewardButton::image)
        .Field("rewardValue", &VenueRewardButton::rewardValue)
        .Field("lockImage", &VenueRewardButton::lockImage);
    // Buttons are given as one prefab and a root instead of a fixed list. The selection marker has
    // its own transform, apart from the buttons.
    r.Register<VenueRewardSelector, Component>("Menu.VenueRewardSelector", "Menu")
        .Field("canvasGroup", &VenueRewardSelector::canvasGroup)
        .Field("buttonPrefab", &VenueRewardSelector::buttonPrefab)
        .Field("buttonRoot", &VenueRewardSelector::buttonRoot)
        .Field("selectionTransform", &VenueRewardSelector::selectionTransform)
        .Field("entryFeeLabel", &VenueRewardSelector::entryFeeLabel);
    // The panels and their canvas groups are two separate fields, so a change to one in a layout
    // has to be carried over to the other by hand. Loading and empty content have their own fields
    // too.
    r.Register<VenueLeadersPanel, Component>("Menu.VenueLeadersPanel", "Menu")
        .Field("canvas", &VenueLeadersPanel::canvas)
        .Field("playerPanels", &VenueLeadersPanel::playerPanels)
        .Field("playerPanelCanvasGroups", &VenueLeadersPanel::playerPanelCanvasGroups)
        .Field("loadingPanel", &VenueLeadersPanel::loadingPanel)
        .Field("noContentText", &VenueLeadersPanel::noContentText);
    // Placeholder sprites come in red, blue and neutral, so an empty slot's look is authored data.
    // The small team placeholders are a further field, apart from the invite slots.
    r.Register<VenueInvitePanel, Component>("Menu.VenueInvitePanel", "Menu")
        .Field("canvas", &VenueInvitePanel::canvas)
        .Field("inviteSlots", &VenueInvitePanel::inviteSlots)
        .Field("redPlaceholderSprite", &VenueInvitePanel::redPlaceholderSprite)
        .Field("bluePlaceholderSprite", &VenueInvitePanel::bluePlaceholderSprite)
        .Field("neutralPlaceholderSprite", &VenueInvitePanel::neutralPlaceholderSprite)
        .Field("teamPlayerSmallPlaceholders", &VenueInvitePanel::teamPlayerSmallPlaceholders);
    // Despite its name this type is registered with Popup as its base, unlike the other views
    // here. Ranked and friendly play are two toggles, not one switch, and the reward selector,
    // leaders and invite panels are fields of this popup.
    r.Register<TrixVenueDetailView, Popup>("Menu.TrixVenueDetailView", "Menu")
        .Field("nameLabel", &TrixVenueDetailView::nameLabel)
        .Field("teamModeIndicator", &TrixVenueDetailView::teamModeIndicator)
        .Field("rankedModeToggle", &TrixVenueDetailView::rankedModeToggle)
        .Field("friendlyModeToggle", &TrixVenueDetailView::friendlyModeToggle)
        .Field("descriptionPanel", &TrixVenueDetailView::descriptionPanel)
        .Field("rewardSelector", &TrixVenueDetailView::rewardSelector)
        .Field("leadersPanel", &TrixVenueDetailView::leadersPanel)
        .Field("venueRewardsPanel", &TrixVenueDetailView::venueRewardsPanel)
        .Field("invitePanel", &TrixVenueDetailView::invitePanel)
        .Field("findMatchButton", &TrixVenueDetailView::findMatchButton)
        .Field("leaderboardButton", &TrixVenueDetailView::leaderboardButton)
        .Field("closeButton", &TrixVenueDetailView::closeButton);
    // The four venue graphics match the four TrixGameStyle names entered above. A new style would
    // need a graphic field here besides its enum pair. The base is MatchInvitePopup, not Popup
    // directly.
    r.Register<TrixMatchInvitePopup, MatchInvitePopup>("Menu.TrixMatchInvitePopup", "Menu")
        .Field("inviterAvatar", &TrixMatchInvitePopup::inviterAvatar)
        .Field("inviterNameLabel", &TrixMatchInvitePopup::inviterNameLabel)
        .Field("inviterLevelLabel", &TrixMatchInvitePopup::inviterLevelLabel)
        .Field("venueName", &TrixMatchInvitePopup::venueName)
        .Field("venueCost", &TrixMatchInvitePopup::venueCost)
        .Field("venueReward", &TrixMatchInvitePopup::venueReward)
        .Field("acceptButton", &TrixMatchInvitePopup::acceptButton)
        .Field("declineButton", &TrixMatchInvitePopup::declineButton)
        .Field("teamIndicator", &TrixMatchInvitePopup::teamIndicator)
        .Field("venueGraphicClassic", &TrixMatchInvitePopup::venueGraphicClassic)
        .Field("venueGraphicMixed", &TrixMatchInvitePopup::venueGraphicMixed)
        .Field("venueGraphicComplex", &TrixMatchInvitePopup::venueGraphicComplex)
        .Field("venueGraphicSuper", &TrixMatchInvitePopup::venueGraphicSuper);
    // Entered without fields, just ahead of TrixTutorialView, which names it as its base.
    r.Register<TutorialView, View>("Menu.TutorialView", "Menu");
    // The content and its canvas group are separate references, and the scroll rect is a third.
    r.Register<TrixTutorialView, TutorialView>("Menu.TrixTutorialView", "Menu")
        .Field("scrollRect", &TrixTutorialView::scrollRect)
        .Field("tutorialContent", &TrixTutorialView::tutorialContent)
        .Field("contentCanvasGroup", &TrixTutorialView::contentCanvasGroup)
        .Field("closeButton", &TrixTutorialView::closeButton);
    // Has no authored fields of its own and derives from SoundPlayer, so the registration consists
    // of the name and the base alone.
    r.Register<TrixSplashAnnouncement, SoundPlayer>("Menu.TrixSplashAnnouncement", "Menu");
    // Pairs a button with a target. The isPictureLink flag is stored per button, so both kinds of
    // link can share this one type.
    r.Register<TutorialIndexButton, Component>("Menu.TutorialIndexButton", "Menu")
        .Field("button", &TutorialIndexButton::button)
        .Field("target", &TutorialIndexButton::target)
        .Field("isPictureLink", &TutorialIndexButton::isPictureLink);
    // The only authored field is the button. The view to hide is not named in the registration.
    r.Register<HideViewButton, Component>("Menu.HideViewButton", "Menu")
        .Field("button", &HideViewButton::button);
}

}  // namespace oudiro

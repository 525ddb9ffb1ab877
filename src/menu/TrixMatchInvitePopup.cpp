/*
 * Fills the invitation popup from the inviter's details and the venue found by ID, then turns the
 * player's choice into a message to the matchmaker. Initialize sets the labels and wires the
 * buttons; an accept click closes the popups and hands over to OnAcceptInvite, which needs the
 * main menu as the current scene. The acceptance is sent last, from the callback given to the
 * venue detail view.
 */
#include "menu/TrixMatchInvitePopup.h"

#include "appservices/LocalizationManager.h"
#include "appservices/TextUtility.h"
#include "client/TextSafety.h"
#include "cloud/records/RecordSupport.h"
#include "menu/TrixMainMenuNavigation.h"
#include "menu/TrixMainMenuScene.h"
#include "menu/TrixVenueDetailView.h"
#include "menu/TrixVenueUtility.h"
#include "netclient/ClientMatchmakerScope.h"
#include "runtime/Log.h"
#include "runtime/TranslateUtility.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

using Loomwork::View;

// Can be called again on the same popup: subs is emptied first, or a click would also answer the
// earlier invitation. The parameter inviterAvatar hides the field of that name, hence this->.
void TrixMatchInvitePopup::Initialize(const std::string& inviterName, int inviterExp, int inviterAvatar,
                                      int inviterUserID, const IVenue* venue, TeamPreference teamPreference) {
    // Its own fields and accept action stand in for the generic popup's.
    subs.clear();
    if (StaticAvatar* a = this->inviterAvatar.Get())
        a->SetAvatar(PlayerPanelSources::AvatarOf(inviterAvatar));
    if (Text* t = inviterNameLabel.Get())
        TranslateUtility::SetPreTranslatedText(*t, NeutraliseTags(inviterName), true);
    if (Text* t = inviterLevelLabel.Get()) {
        const auto& levels = RecordConfigs::LevelConfig;
        t->SetText(std::to_string(levels ? levels->GetLevel(inviterExp) : 0));
    }
    // The popup needs a Trix venue; an unknown one is refused with the invitation declined.
    std::shared_ptr<TrixVenue> trix = venue ? TrixVenueUtility::FindVenue(venue->id()) : nullptr;
    // Wired before the venue check, so an invitation to an unknown venue can still be declined;
    // the rejection is sent only by this click.
    if (Button* b = declineButton.Get())
        subs.emplace_back(b->onClick.Add([this, inviterUserID] {
            Hide();
            if (auto mm = TrixVenueUtility::Matchmaker()) mm->RejectMatchInvite(inviterUserID);
        }));
    if (!trix) {
        Log::Warning("Invitation to an unknown venue");
        if (Button* b = acceptButton.Get()) b->interactable = false;
        return;
    }
    // Also true while isEnglish is unset, so a missing language check counts as not English.
    const bool flip = !RecordConfigs::isEnglish || !RecordConfigs::isEnglish();
    if (Text* t = venueName.Get())
        TranslateUtility::SetPreTranslatedText(*t, NeutraliseTags(trix->nameLocalized()), true);
    if (Text* t = venueCost.Get())
        TranslateUtility::SetPreTranslatedText(
            *t, TextUtility::MakeCoinOrGemAmount(trix->costInCoins(), trix->costInGems(), flip), false);
    if (Text* t = venueReward.Get())
        TranslateUtility::SetPreTranslatedText(
            *t, TextUtility::MakeCoinOrGemAmount(trix->rewardInCoins(), trix->rewardInGems(), flip), false);
    if (Button* b = acceptButton.Get())
        subs.emplace_back(b->onClick.Add([inviterUserID, trix, teamPreference, self = MakeWeak(this)] {
            // This closes this popup too, so self is weak and the other values are captured by
            // copy.
            View::HideAllPopups();
            if (auto* p = self.Get()) p->OnAcceptInvite(inviterUserID, trix, teamPreference);
        }));
    teamIndicator.SetTeamMode(trix->teamSelectionEnabled() ? TeamMode::Team : TeamMode::Solo);
    // The style's number is the index into pictures, so the array must keep the enum's order.
    // Style 2 switches on venueGraphicComplex alone; a number outside 0 to 3 switches off all
    // four.
    const int style = static_cast<int>(trix->settings().gameStyle());
    const WeakRef<Image>* pictures[] = {&venueGraphicClassic, &venueGraphicMixed, &venueGraphicComplex,
                                        &venueGraphicSuper};
    for (int i = 0; i < 4; ++i)
        if (Image* image = pictures[i]->Get()) image->Object().SetActive(i == style);
}

void TrixMatchInvitePopup::OnAcceptInvite(int inviterUserID, std::shared_ptr<TrixVenue> venue,
                                          TeamPreference teamPreference) {
    auto* scene = Loomwork::Views::CurrentSceneAs<TrixMainMenuScene>();
    if (!scene) {
        Log::Warning("An invitation accepted outside the menu");
        return;
    }
    // An open overlay has the menu scene locked or switched off; its hiding brings the scene back
    // for the detail view.
    if (TrixMainMenuNavigation* nav = scene->navigation.Get()) nav->HideCurrentView();
    TrixVenueDetailView::ShowAsCenterView(venue, false,
                                          [inviterUserID, teamPreference](TrixVenueDetailView& detail) {
                                              // The detail view is set up before the server is
                                              // told, so it is already in friendly mode when an
                                              // answer comes.
                                              detail.ForceSetFriendlyMode();
                                              detail.SetAcceptedInvite(teamPreference);
                                              if (auto mm = TrixVenueUtility::Matchmaker())
                                                  mm->AcceptMatchInvite(inviterUserID, teamPreference);
                                          });
}

}  // namespace oudiro

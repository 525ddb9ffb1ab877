/*
 * Fills the invitation popup, wires its two buttons and carries the answer to the matchmaker.
 * Initialize looks up a shared copy of the venue, which decides whether accepting is possible.
 * Accepting closes all popups, opens the lobby and then notifies the matchmaker; declining closes
 * this popup and sends the rejection.
 */
#include "client/MatchInvitePopup.h"

#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/MainMenuScene.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "cloud/economy/VenueService.h"
#include "cloud/records/RecordSupport.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Log.h"
#include "runtime/TranslateUtility.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

namespace {

// Null when there is no network service or no matchmaker scope. The pointer carries no ownership,
// so callers check it and use it at once.
ClientMatchmakerScope* LobbyMatchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope().get() : nullptr;
}

// The venue of an id in the cached collection, so that it outlives a refetch while shown.
std::shared_ptr<IVenue> CachedVenue(std::int32_t venueID) {
    auto cloud = Services::Get<ICloudService>(false);
    IVenueService* venues = cloud ? cloud->Venues() : nullptr;
    const IVenueCollection<IVenue>* collection = venues ? venues->VenueCollection().value().get() : nullptr;
    if (!collection) return nullptr;
    // Returns a shared owner, not a bare pointer; an unknown id or an unloaded collection gives
    // null.
    for (const auto& v : collection->GetAllVenues())
        if (v && v->id() == venueID) return v;
    return nullptr;
}

}  // namespace

void VenueElements::SetElements(const IVenue& venue) {
    // True unless the language hook is set and reports English; an unset hook counts as not
    // English.
    const bool flip = !RecordConfigs::isEnglish || !RecordConfigs::isEnglish();
    if (Text* t = venueName.Get())
        TranslateUtility::SetPreTranslatedText(*t, NeutraliseTags(venue.nameLocalized()), true);
    if (Text* t = venueCost.Get())
        TranslateUtility::SetPreTranslatedText(
            *t, TextUtility::MakeCoinOrGemAmount(venue.costInCoins(), venue.costInGems(), flip), false);
    if (Text* t = venueReward.Get())
        TranslateUtility::SetPreTranslatedText(
            *t, TextUtility::MakeCoinOrGemAmount(venue.rewardInCoins(), venue.rewardInGems(), flip), false);
}

std::function<void()>& MatchInvitePopup::ShowPlayPage() {
    static std::function<void()> show;
    return show;
}

void MatchInvitePopup::Initialize(const std::string& inviterName, int inviterExp, int inviterAvatar,
                                  int inviterUserID, const IVenue* venue, TeamPreference teamPreference) {
    // Drops handlers from an earlier Initialize, which would otherwise also fire and answer the
    // previous inviter.
    clicks.clear();
    const auto& levels = RecordConfigs::LevelConfig;
    if (!playerPanel.IsDestroyed())
        playerPanel.SetPlayer(inviterUserID, inviterName, inviterAvatar, inviterExp,
                              levels ? levels->GetLevel(inviterExp) : 0, std::nullopt);
    // The details shown come from the venue passed in, but accepting depends on this lookup. A
    // venue absent from the cache is therefore displayed with the accept button disabled.
    invitedVenue = venue ? CachedVenue(venue->id()) : nullptr;
    if (venue) venueElements.SetElements(*venue);
    if (Button* b = declineButton.Get())
        clicks.emplace_back(b->onClick.Add(
            [this, inviterName, inviterUserID] { OnInviteDeclined(inviterName, inviterUserID); }));
    if (Button* b = acceptButton.Get()) {
        // The lobby needs a venue the player knows; without one only declining is offered.
        b->interactable = invitedVenue != nullptr;
        if (!invitedVenue) Log::Warning("Invitation to an unknown venue");
        clicks.emplace_back(b->onClick.Add([this, inviterName, inviterUserID, teamPreference] {
            if (invitedVenue)
                OnInviteAccepted(inviterName, inviterUserID, invitedVenue.get(), teamPreference);
        }));
    }
    // The play page is requested only over the main menu, and only if a function has been
    // installed.
    if (Loomwork::Views::CurrentSceneAs<MainMenuScene>() && ShowPlayPage()) ShowPlayPage()();
}

void MatchInvitePopup::OnInviteAccepted(const std::string&, int inviterUserID, const IVenue* venue,
                                        TeamPreference teamPreference) {
    // The venue lives on past this popup's closing.
    std::shared_ptr<IVenue> keep = invitedVenue;
    // Hiding all popups can destroy this one and its invitedVenue. The local shared pointer keeps
    // the raw venue pointer valid, and the weak reference prevents a call on a destroyed popup.
    WeakRef<MatchInvitePopup> self = MakeWeak(this);
    View::HideAllPopups();
    if (MatchInvitePopup* p = self.Get()) p->OnAcceptInvite(inviterUserID, venue, teamPreference);
}

// The lobby opens before the acceptance is sent, so a removal reported afterwards finds a lobby to
// close.
void MatchInvitePopup::OnAcceptInvite(int inviterUserID, const IVenue* venue, TeamPreference teamPreference) {
    FeltboxPopups::ShowFriendlyMatchPopup(venue, teamPreference, false);
    if (ClientMatchmakerScope* mm = LobbyMatchmaker()) mm->AcceptMatchInvite(inviterUserID, teamPreference);
}

// Nothing after Hide touches a member, so the rejection is still sent if hiding destroys the
// popup.
void MatchInvitePopup::OnInviteDeclined(const std::string&, int inviterUserID) {
    Hide();
    if (ClientMatchmakerScope* mm = LobbyMatchmaker()) mm->RejectMatchInvite(inviterUserID);
}

}  // namespace oudiro

/*
 * Sends the menu's matchmaking requests to the server and turns the server's signals into events
 * for the screens. Signals that carry state the screens read later store it first and raise the
 * event afterwards, so a listener and a later reader see the same values. EnterScopeSceneAction
 * carries a decision from one stay in the scope to the next, and also decides how an offered
 * rejoin is handled.
 */
#include "netclient/ClientMatchmakerScope.h"

#include "cloud/economy/VenueService.h"
#include "cloud/social/FriendService.h"

namespace oudiro {

ClientMatchmakerScope::ClientMatchmakerScope(ICloudService& cloudService) : cloud(cloudService) {}

void ClientMatchmakerScope::StartMatchmaking(std::int32_t venueID) {
    LastMatchmakingVenueID = venueID;
    StartRematchmaking();
}

void ClientMatchmakerScope::StartRematchmaking() {
    // Tests whether a venue was ever stored, not its value, so venue id 0 would still be
    // requested.
    if (!IsActive() || !LastMatchmakingVenueID) return;
    // Raised before the send, because an override of SendStartMatchmaking may answer at once and
    // the result would then come first.
    OnMatchmakingRequestSent.Invoke();
    SendStartMatchmaking(*LastMatchmakingVenueID);
}

void ClientMatchmakerScope::StopMatchmaking() {
    // Replaces a pending AutoRejoinMatch too. isMatchmaking keeps its value until a result arrives
    // or the scope is entered again.
    EnterScopeSceneAction = ScopeAction::ShowMainMenuScene;
    SendStopMatchmaking();
}

void ClientMatchmakerScope::NotifyAvatarChanged() {
    PlayerProfileChanged();
}

void ClientMatchmakerScope::OnEnterScope() {
    ClientMatchmakerScope_Abstract::OnEnterScope();
    isMatchmaking = false;
}

void ClientMatchmakerScope::OnExitScope() {
    ClientMatchmakerScope_Abstract::OnExitScope();
    // Only None is replaced, so an AutoRejoinMatch set before the exit survives to the next entry.
    if (EnterScopeSceneAction == ScopeAction::None) EnterScopeSceneAction = ScopeAction::ShowMainMenuScene;
}

void ClientMatchmakerScope::Dispose() {
    ClientMatchmakerScope_Abstract::Dispose();
    SetSignalQueueEnabled(false);
}

void ClientMatchmakerScope::OnMatchmakingResult(MatchmakingResult result) {
    // AlreadyMatchmaking counts as searching, so a repeated request does not clear the flag;
    // results other than these two do.
    isMatchmaking = result == MatchmakingResult::Success || result == MatchmakingResult::AlreadyMatchmaking;
    OnMatchmakingResultReceived.Invoke(result);
}

void ClientMatchmakerScope::MatchFound(std::string joinCode) {
    OnMatchFound.Invoke(joinCode);
}

void ClientMatchmakerScope::OnMatchInvite(std::string userName, std::int32_t inviterUserID,
                                          std::int32_t avatarID, std::int32_t exp, std::int32_t venueID,
                                          TeamPreference teamPreference) {
    OnMatchInviteReceived.Invoke(userName, inviterUserID, avatarID, exp, venueID, teamPreference);
}

void ClientMatchmakerScope::OnMatchInviteResult(std::int32_t userID, InviteResult inviteResult) {
    OnMatchInviteResultReceived.Invoke(userID, inviteResult);
}

void ClientMatchmakerScope::OnMatchInviteDeclined(std::string invitedUser) {
    OnMatchInviteDeclinedReceived.Invoke(invitedUser);
}

void ClientMatchmakerScope::PlayerJoinedGroup(FeltboxUser user, TeamPreference teamPreference) {
    OnPlayerJoinedGroup.Invoke(user, teamPreference);
}

void ClientMatchmakerScope::PlayerLeftGroup(FeltboxUser user) {
    OnPlayerLeftGroup.Invoke(user);
}

void ClientMatchmakerScope::MatchRejoinAvailable(std::int32_t venueID) {
    // The offer is accepted at once, without fetching the venue or raising OnMatchRejoinAvailable.
    if (EnterScopeSceneAction == ScopeAction::AutoRejoinMatch) {
        RejoinMatch();
        return;
    }
    IVenueService* venues = cloud.Venues();
    if (!venues) return;
    // The callback captures a raw this and may run after the destructor. Holding the flag weakly
    // lets it stop on either an expired pointer or a false value before it touches a member.
    std::weak_ptr<bool> live = alive;
    venues->FetchVenue(venueID, [this, live](IServerVenue* venue) {
        if (auto l = live.lock(); !l || !*l) return;
        OnMatchRejoinAvailable.Invoke(venue);
    });
}

void ClientMatchmakerScope::MatchRejoinFailed() {
    OnMatchRejoinFailed.Invoke();
}

void ClientMatchmakerScope::OnlinePlayerCountReceived(std::vector<std::int32_t> count) {
    OnlinePlayerCounts = std::move(count);
    OnOnlinePlayerCountReceived.Invoke(OnlinePlayerCounts);
}

void ClientMatchmakerScope::OutOfGameRewardsReceived(std::int32_t coinChange, std::int32_t xpChange,
                                                     std::int32_t scoreChange) {
    OnOutOfGameRewardsReceived.Invoke(coinChange, xpChange, scoreChange);
}

void ClientMatchmakerScope::OnPlayerStatuses(PlayerStatusCollection playerStatuses) {
    lastPlayerStatuses = std::move(playerStatuses);
    OnPlayerStatusesReceived.Invoke(lastPlayerStatuses);
}

void ClientMatchmakerScope::FeltboxEventReceived(FeltboxEvent ev, std::int32_t) {
    // The friend list is marked dirty before the event, so a listener that reads it finds the mark
    // already set.
    if (ev == FeltboxEvent::FriendStatusChanged)
        if (IFriendService* friends = cloud.Friends()) friends->AllFriends().SetDirty(true);
    OnFeltboxEventReceived.Invoke(ev);
}

void ClientMatchmakerScope::EnterMaintenanceMode() {
    OnMaintenanceModeEntered.Invoke();
}

}  // namespace oudiro

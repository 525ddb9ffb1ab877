#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cloud/ICloudService.h"
#include "engine/Event.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"

namespace oudiro {

// The client's side of the matchmaker: the menu screens start and cancel matchmaking, invite and
// answer invitations through it, and follow its events (one per server signal). It keeps the
// little state the screens read; the shell routes the screens by EnterScopeSceneAction whenever
// the scope is entered.
//
//   ScopedSubscription s = net->MatchmakerScope()->OnMatchFound.Add([](const std::string&) { ... });
//   net->MatchmakerScope()->StartMatchmaking(venueID);
class ClientMatchmakerScope : public ClientMatchmakerScope_Abstract {
public:
    // What the menu shell does on the next entry into the scope.
    enum class ScopeAction : std::int32_t { None = 0, ShowMainMenuScene = 1, AutoRejoinMatch = 2 };

    explicit ClientMatchmakerScope(ICloudService& cloud);

    // Keeps the venue, then StartRematchmaking.
    void StartMatchmaking(std::int32_t venueID) override;
    // Asks again for the last venue; only while the scope is active and a venue is known.
    void StartRematchmaking();
    void StopMatchmaking() override;
    // The server reloads the player's card.
    void NotifyAvatarChanged();

    ScopeAction EnterScopeSceneAction = ScopeAction::ShowMainMenuScene;
    std::optional<std::int32_t> LastMatchmakingVenueID;
    bool isMatchmaking = false;
    ICloudService& cloud;
    std::vector<std::int32_t> OnlinePlayerCounts = std::vector<std::int32_t>(8, 0);
    const PlayerStatusCollection& lastPlayerStatusesReceived() const { return lastPlayerStatuses; }

    Event<> OnMatchmakingRequestSent;
    Event<MatchmakingResult> OnMatchmakingResultReceived;
    Event<const std::string&> OnMatchFound;
    Event<const std::string&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, TeamPreference>
        OnMatchInviteReceived;
    Event<std::int32_t, InviteResult> OnMatchInviteResultReceived;
    Event<const std::string&> OnMatchInviteDeclinedReceived;
    Event<const FeltboxUser&, TeamPreference> OnPlayerJoinedGroup;
    Event<const FeltboxUser&> OnPlayerLeftGroup;
    Event<const std::vector<std::int32_t>&> OnOnlinePlayerCountReceived;
    Event<const PlayerStatusCollection&> OnPlayerStatusesReceived;
    Event<std::int32_t, std::int32_t, std::int32_t> OnOutOfGameRewardsReceived;
    Event<FeltboxEvent> OnFeltboxEventReceived;
    // The venue of the offered match; null when the venue collection does not hold it.
    Event<const IVenue*> OnMatchRejoinAvailable;
    Event<> OnMatchRejoinFailed;
    Event<> OnMaintenanceModeEntered;

protected:
    // Where the start and stop requests leave; a test's scope answers them itself.
    virtual void SendStartMatchmaking(std::int32_t venueID) {
        ClientMatchmakerScope_Abstract::StartMatchmaking(venueID);
    }
    virtual void SendStopMatchmaking() { ClientMatchmakerScope_Abstract::StopMatchmaking(); }

    void OnEnterScope() override;
    void OnExitScope() override;
    void Dispose() override;

    void OnMatchmakingResult(MatchmakingResult result) override;
    void MatchFound(std::string joinCode) override;
    void OnMatchInvite(std::string userName, std::int32_t inviterUserID, std::int32_t avatarID,
                       std::int32_t exp, std::int32_t venueID, TeamPreference teamPreference) override;
    void OnMatchInviteResult(std::int32_t userID, InviteResult inviteResult) override;
    void OnMatchInviteDeclined(std::string invitedUser) override;
    void PlayerJoinedGroup(FeltboxUser user, TeamPreference teamPreference) override;
    void PlayerLeftGroup(FeltboxUser user) override;
    void MatchRejoinAvailable(std::int32_t venueID) override;
    void MatchRejoinFailed() override;
    void OnlinePlayerCountReceived(std::vector<std::int32_t> count) override;
    void OutOfGameRewardsReceived(std::int32_t coinChange, std::int32_t xpChange,
                                  std::int32_t scoreChange) override;
    void OnPlayerStatuses(PlayerStatusCollection playerStatuses) override;
    void FeltboxEventReceived(FeltboxEvent ev, std::int32_t userID) override;
    void EnterMaintenanceMode() override;

private:
    PlayerStatusCollection lastPlayerStatuses;
    // Tells a venue fetch that finishes after the scope is gone to do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

public:
    ~ClientMatchmakerScope() override { *alive = false; }
};

}  // namespace oudiro

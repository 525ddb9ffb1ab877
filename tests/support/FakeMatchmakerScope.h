#pragma once

// The client's matchmaker scope as a screen test wants it: the real scope's state and events, with
// the server's answers to its requests given as its FakeAnswers says (later, never, or failing).
// The server's own signals (an invitation, a rejoin offer, a match found) are the protected
// handlers, made public here for the test to call.
//
//   FakeMatchmakerScope matchmaker(cloud);
//   matchmaker.Enter();
//   matchmaker.matchJoinCode = "AB12";   // a successful start also finds this match
//   matchmaker.answers.AnswerLater(3);
//   matchmaker.StartMatchmaking(2);      // OnMatchmakingResultReceived, then OnMatchFound, 3 frames on

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "netclient/ClientMatchmakerScope.h"
#include "support/FakeAnswers.h"

namespace oudiro::testsupport {

class FakeMatchmakerScope : public ClientMatchmakerScope {
public:
    struct Invitation {
        std::int32_t userID = 0;
        std::int32_t venueID = 0;
        TeamPreference team = TeamPreference::None;
    };

    explicit FakeMatchmakerScope(ICloudService& cloud) : ClientMatchmakerScope(cloud) {}

    // Calls are named after the signals: "StartMatchmaking", "InvitePlayer", ...
    FakeAnswers answers;

    // What the server answers with.
    std::optional<std::string> matchJoinCode;  // a successful start or rejoin finds this match
    MatchmakingResult failureResult = MatchmakingResult::ConnectionError;
    InviteResult inviteResult = InviteResult::InviteSuccessful;
    std::vector<std::int32_t> onlineCounts = std::vector<std::int32_t>(8, 0);
    std::map<std::int32_t, PlayerOnlineStatus> playerStatuses;  // an absent player is offline

    // What was asked.
    std::vector<Invitation> invitations;
    std::vector<std::int32_t> uninvited, accepted, rejected;
    std::vector<std::pair<FeltboxEvent, std::int32_t>> relayedEvents;

    // The server enters and leaves the scope.
    void Enter(ScopeChannel channel = ScopeChannel(1)) { EnterScope(channel); }
    void Exit() { ExitScope(); }

    // The requests: each answered through `answers`.
    void RejoinMatch() override;
    void AbandonMatch() override {
        answers.Answer("AbandonMatch", [](bool, const std::string&) {});
    }
    void GetOnlinePlayerCount() override;
    void GetPlayerStatuses(const std::vector<std::int32_t>& playerIDs) override;
    void InvitePlayer(std::int32_t userID, std::int32_t venueID, TeamPreference teamPreference) override;
    void UninvitePlayer(std::int32_t userID) override;
    void AcceptMatchInvite(std::int32_t inviterUserId, TeamPreference teamPreference) override;
    void RejectMatchInvite(std::int32_t inviterUserId) override;
    void OnLeaveMatchGroup() override {
        answers.Answer("OnLeaveMatchGroup", [](bool, const std::string&) {});
    }
    void PlayerProfileChanged() override {
        answers.Answer("PlayerProfileChanged", [](bool, const std::string&) {});
    }
    void NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t targetUserID) override;

    // The server's signals, for the test to send.
    using ClientMatchmakerScope::EnterMaintenanceMode;
    using ClientMatchmakerScope::FeltboxEventReceived;
    using ClientMatchmakerScope::MatchFound;
    using ClientMatchmakerScope::MatchRejoinAvailable;
    using ClientMatchmakerScope::MatchRejoinFailed;
    using ClientMatchmakerScope::OnlinePlayerCountReceived;
    using ClientMatchmakerScope::OnMatchInvite;
    using ClientMatchmakerScope::OnMatchInviteDeclined;
    using ClientMatchmakerScope::OnMatchInviteResult;
    using ClientMatchmakerScope::OnMatchmakingResult;
    using ClientMatchmakerScope::OnPlayerStatuses;
    using ClientMatchmakerScope::OutOfGameRewardsReceived;
    using ClientMatchmakerScope::PlayerJoinedGroup;
    using ClientMatchmakerScope::PlayerLeftGroup;

protected:
    void SendStartMatchmaking(std::int32_t venueID) override;
    void SendStopMatchmaking() override;

private:
    // An answer that arrives after the scope was left is not delivered, as a closed scope's.
    void Reply(const std::string& call, std::function<void(bool)> onAnswer);
};

}  // namespace oudiro::testsupport

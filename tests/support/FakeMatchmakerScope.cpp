/*
 * Turns each request into a named call on the answers object and, once that is answered, into the
 * signal the server would have sent. Invitations, the replies to them and relayed events are
 * recorded before the call is made, so a test can check them even if no answer ever comes.
 */
#include "support/FakeMatchmakerScope.h"

namespace oudiro::testsupport {

void FakeMatchmakerScope::Reply(const std::string& call, std::function<void(bool)> onAnswer) {
    answers.Answer(call, [this, onAnswer = std::move(onAnswer)](bool ok, const std::string&) {
        // Activity is tested when the answer arrives, not when the request was made, and a failure
        // is dropped like a success.
        if (IsActive()) onAnswer(ok);
    });
}

void FakeMatchmakerScope::SendStartMatchmaking(std::int32_t) {
    Reply("StartMatchmaking", [this](bool ok) {
        OnMatchmakingResult(ok ? MatchmakingResult::Success : failureResult);
        // Listeners hear the result first and may leave the scope while handling it, so activity
        // is tested again before the match is announced.
        if (ok && matchJoinCode && IsActive()) MatchFound(*matchJoinCode);
    });
}

void FakeMatchmakerScope::SendStopMatchmaking() {
    Reply("StopMatchmaking",
          [this](bool ok) { OnMatchmakingResult(ok ? MatchmakingResult::Canceled : failureResult); });
}

void FakeMatchmakerScope::RejoinMatch() {
    Reply("RejoinMatch", [this](bool ok) {
        // A granted rejoin without a join code counts as failed too.
        if (ok && matchJoinCode)
            MatchFound(*matchJoinCode);
        else
            MatchRejoinFailed();
    });
}

void FakeMatchmakerScope::GetOnlinePlayerCount() {
    Reply("GetOnlinePlayerCount", [this](bool ok) {
        if (ok) OnlinePlayerCountReceived(onlineCounts);
    });
}

void FakeMatchmakerScope::GetPlayerStatuses(const std::vector<std::int32_t>& playerIDs) {
    Reply("GetPlayerStatuses", [this, playerIDs](bool ok) {
        if (!ok) return;
        PlayerStatusCollection table;
        // Ids without a set status are skipped: asked for 1 and 2 with only 2 set, the table gets
        // one override, for 2.
        for (std::int32_t id : playerIDs)
            if (auto it = playerStatuses.find(id); it != playerStatuses.end())
                table.OverridePlayerStatus(id, it->second);
        OnPlayerStatuses(std::move(table));
    });
}

void FakeMatchmakerScope::InvitePlayer(std::int32_t userID, std::int32_t venueID,
                                       TeamPreference teamPreference) {
    invitations.push_back({userID, venueID, teamPreference});
    // An invitation turned down is a successful call with another inviteResult; a failed call goes
    // out as a matchmaking result, without the user id.
    Reply("InvitePlayer", [this, userID](bool ok) {
        if (ok)
            OnMatchInviteResult(userID, inviteResult);
        else
            OnMatchmakingResult(failureResult);
    });
}

void FakeMatchmakerScope::UninvitePlayer(std::int32_t userID) {
    uninvited.push_back(userID);
    Reply("UninvitePlayer", [](bool) {});
}

void FakeMatchmakerScope::AcceptMatchInvite(std::int32_t inviterUserId, TeamPreference) {
    accepted.push_back(inviterUserId);
    Reply("AcceptMatchInvite", [this](bool ok) {
        if (!ok) OnMatchmakingResult(failureResult);
    });
}

void FakeMatchmakerScope::RejectMatchInvite(std::int32_t inviterUserId) {
    rejected.push_back(inviterUserId);
    Reply("RejectMatchInvite", [](bool) {});
}

void FakeMatchmakerScope::NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t targetUserID) {
    relayedEvents.emplace_back(ev, targetUserID);
    Reply("NotifyFeltboxEvent", [](bool) {});
}

}  // namespace oudiro::testsupport

/*
 * Defines the signals that server and client exchange in the matchmaker scope, and the enums and
 * status table they carry. Each direction has a sender interface. The scope at the sending end
 * implements it by passing the signal's name and arguments to Send, and the scope at the other end
 * binds the same name to a pure virtual handler, which a concrete class fills in. The names are
 * plain text, so a signal has to be changed in the interface, the Send call, the binding and the
 * handler together.
 */
#pragma once

// Both halves of the matchmaker protocol (scope identifier 1) and the records its signals carry.
// No signal of it is a promise: every answer is a signal of its own. The client half is here too,
// so that every end of ours (the client's matchmaker scope, tools, tests) speaks it the same way.

#include <cstdint>
#include <string>
#include <vector>

#include "encoding/ISerializable.h"
#include "gameserver/FeltboxPeer.h"
#include "gameserver/FeltboxUser.h"
#include "messaging/ClientScope.h"
#include "messaging/ServerScope.h"
#include "runtime/OrderedMap.h"
#include "runtime/TeamPreference.h"

namespace oudiro {

// The matchmaker's answer to a start, stop, rejoin or failed invitation (one byte on the wire).
enum class MatchmakingResult : std::uint8_t {
    // The numbers are given explicitly because they are what the other end receives; renumbering
    // or reusing one changes its meaning for a peer built with the old list.
    Success = 0,
    AlreadyMatchmaking = 1,
    VenueDoesNotExist = 2,
    VenueValidationFailed = 3,
    ConnectionError = 4,
    UndefinedCommand = 5,
    TeamIsFull = 6,
    Canceled = 7,
    MaintenanceMode = 8,
    UnknownError = 9,
};

// What became of an invitation, one reason per value. The numbers are separate from
// MatchmakingResult: TeamIsFull is 5 here and 6 there, so one must not be cast to the other.
enum class InviteResult : std::int32_t {
    InviteSuccessful = 0,
    PlayerOffline = 1,
    PlayerInGame = 2,
    PlayerDoesNotMeetCoinRequirements = 3,
    PlayerDoesNotMeetLevelRequirements = 4,
    TeamIsFull = 5,
};

// Short events one player relays to another through the server.
enum class FeltboxEvent : std::int32_t {
    // Also fixed numbers shared by both ends. A new event needs a new number and an entry in
    // IsValid(FeltboxEvent).
    FriendStatusChanged = 0,
    FriendSentGift = 1,
    CancelMatchInvite = 2,
};

// Where a player is on the game server (one byte).
enum class PlayerOnlineStatus : std::uint8_t { Offline = 0, InMatchmaker = 1, InGame = 2 };

// The enumerator's name ("Success", "TeamIsFull", ...), for log lines; "Unknown" outside the range.
const char* ToString(MatchmakingResult result);
const char* ToString(InviteResult result);
// An enum variable can hold a number that has no enumerator, for example one cast from received
// data, so the value is compared with the known teams one by one. A team added to the enum counts
// as invalid until it is added here.
inline bool IsValid(TeamPreference team) {
    return team == TeamPreference::None || team == TeamPreference::Team1 || team == TeamPreference::Team2;
}
// The same test for events: 0 to 2 pass, 3 or -1 do not.
inline bool IsValid(FeltboxEvent ev) {
    return ev == FeltboxEvent::FriendStatusChanged || ev == FeltboxEvent::FriendSentGift ||
           ev == FeltboxEvent::CancelMatchInvite;
}

// Declared only, since the constructor below takes the cache by reference; the source file
// includes the full type.
class PlayerStatusCache;

// A table of online statuses by user id. Only players who are not Offline are stored; an absent
// id reads as Offline. Written as an int32 count, then per entry the int32 id and the status byte,
// in the table's order (nothing is sorted).
class PlayerStatusCollection : public ISerializable {
public:
    // Gives an empty table, to be filled by Deserialize or OverridePlayerStatus. It has to be
    // spelled out because the other constructor suppresses the implicit one.
    PlayerStatusCollection() = default;
    // The status of each asked id from the cache, stored when not Offline (a repeated id once).
    PlayerStatusCollection(const std::vector<std::int32_t>& userIDs, const PlayerStatusCache& statusCache);

    PlayerOnlineStatus GetPlayerStatus(std::int32_t userID) const;
    // Offline removes the entry, any other status sets it.
    void OverridePlayerStatus(std::int32_t userID, PlayerOnlineStatus status);
    // Refers to the live table, not a copy: later overrides or a Deserialize show through it, and
    // it must not outlive the collection.
    const OrderedMap<std::int32_t, PlayerOnlineStatus>& onlineStatuses() const { return statuses; }

    // Five bytes per entry, a size the check in Deserialize relies on.
    void Serialize(ISignalWriter& writer) const override;
    // Replaces the table; a repeated id keeps its last status.
    void Deserialize(ISignalReader& reader) override;

private:
    OrderedMap<std::int32_t, PlayerOnlineStatus> statuses;
};

// What the server sends in the matchmaker scope, in the protocol's order.
class ServerMatchmakerScopeSender : public IScopeSender {
public:
    virtual void OnMatchmakingResult(MatchmakingResult result) = 0;
    virtual void MatchFound(const std::string& joinCode) = 0;
    // inviterUserID is the id the client hands back in AcceptMatchInvite or RejectMatchInvite to
    // say which invitation it answers.
    virtual void OnMatchInvite(const std::string& userName, std::int32_t inviterUserID, std::int32_t avatarID,
                               std::int32_t exp, std::int32_t venueID, TeamPreference teamPreference) = 0;
    virtual void OnMatchInviteResult(std::int32_t userID, InviteResult inviteResult) = 0;
    virtual void OnMatchInviteDeclined(const std::string& invitedUser) = 0;
    virtual void PlayerJoinedGroup(const FeltboxUser& user, TeamPreference teamPreference) = 0;
    virtual void PlayerLeftGroup(const FeltboxUser& user) = 0;
    virtual void MatchRejoinAvailable(std::int32_t venueID) = 0;
    virtual void MatchRejoinFailed() = 0;
    virtual void OnlinePlayerCountReceived(const std::vector<std::int32_t>& count) = 0;
    virtual void OutOfGameRewardsReceived(std::int32_t coinChange, std::int32_t xpChange,
                                          std::int32_t scoreChange) = 0;
    // Offline players are left out of the table, so the receiver should ask through
    // GetPlayerStatus, which reads an absent id as Offline, rather than walk the entries.
    virtual void OnPlayerStatuses(const PlayerStatusCollection& playerStatuses) = 0;
    virtual void FeltboxEventReceived(FeltboxEvent ev, std::int32_t userID) = 0;
    virtual void EnterMaintenanceMode() = 0;
};

// What a client sends in the matchmaker scope, in the protocol's order.
class ClientMatchmakerScopeSender : public IScopeSender {
public:
    virtual void RejoinMatch() = 0;
    virtual void AbandonMatch() = 0;
    virtual void StartMatchmaking(std::int32_t venueID) = 0;
    virtual void StopMatchmaking() = 0;
    virtual void GetOnlinePlayerCount() = 0;
    // Returns nothing; the statuses come back as a separate OnPlayerStatuses signal.
    virtual void GetPlayerStatuses(const std::vector<std::int32_t>& playerIDs) = 0;
    virtual void InvitePlayer(std::int32_t userID, std::int32_t venueID, TeamPreference teamPreference) = 0;
    virtual void UninvitePlayer(std::int32_t userID) = 0;
    virtual void AcceptMatchInvite(std::int32_t inviterUserId, TeamPreference teamPreference) = 0;
    virtual void RejectMatchInvite(std::int32_t inviterUserId) = 0;
    virtual void OnLeaveMatchGroup() = 0;
    virtual void PlayerProfileChanged() = 0;
    // targetUserID names the player the event is meant for, whom the server reaches with
    // FeltboxEventReceived.
    virtual void NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t targetUserID) = 0;
};

// The server's end of the scope. Its public methods send to the client, and its protected ones
// handle what the client sends. A concrete scope implements just the thirteen handlers, as the
// sending half is complete here.
class ServerMatchmakerScope_Abstract : public ServerScope<FeltboxPeer, ServerMatchmakerScopeSender>,
                                       public ServerMatchmakerScopeSender {
public:
    using ISender = ServerMatchmakerScopeSender;
    // The scope is its own sender, so code that holds only the interface still ends in the Send
    // calls below.
    ISender& GetScopeSender() override { return *this; }

    // The text must equal the name bound in ClientMatchmakerScope_Abstract::BindReceivers. The
    // compiler does not compare the two, so a misspelled name still builds.
    void OnMatchmakingResult(MatchmakingResult result) override { Send("OnMatchmakingResult", result); }
    void MatchFound(const std::string& joinCode) override { Send("MatchFound", joinCode); }
    void OnMatchInvite(const std::string& userName, std::int32_t inviterUserID, std::int32_t avatarID,
                       std::int32_t exp, std::int32_t venueID, TeamPreference teamPreference) override {
        // The arguments go in the order of the client's handler parameters. Four of them in a row
        // are int32, so swapping two would compile and silently mix up their values.
        Send("OnMatchInvite", userName, inviterUserID, avatarID, exp, venueID, teamPreference);
    }
    void OnMatchInviteResult(std::int32_t userID, InviteResult inviteResult) override {
        Send("OnMatchInviteResult", userID, inviteResult);
    }
    void OnMatchInviteDeclined(const std::string& invitedUser) override {
        Send("OnMatchInviteDeclined", invitedUser);
    }
    void PlayerJoinedGroup(const FeltboxUser& user, TeamPreference teamPreference) override {
        Send("PlayerJoinedGroup", user, teamPreference);
    }
    void PlayerLeftGroup(const FeltboxUser& user) override { Send("PlayerLeftGroup", user); }
    void MatchRejoinAvailable(std::int32_t venueID) override { Send("MatchRejoinAvailable", venueID); }
    void MatchRejoinFailed() override { Send("MatchRejoinFailed"); }
    void OnlinePlayerCountReceived(const std::vector<std::int32_t>& count) override {
        Send("OnlinePlayerCountReceived", count);
    }
    void OutOfGameRewardsReceived(std::int32_t coinChange, std::int32_t xpChange,
                                  std::int32_t scoreChange) override {
        // Three int32 values again, told apart by position alone: coins, experience, score.
        Send("OutOfGameRewardsReceived", coinChange, xpChange, scoreChange);
    }
    void OnPlayerStatuses(const PlayerStatusCollection& playerStatuses) override {
        Send("OnPlayerStatuses", playerStatuses);
    }
    void FeltboxEventReceived(FeltboxEvent ev, std::int32_t userID) override {
        Send("FeltboxEventReceived", ev, userID);
    }
    void EnterMaintenanceMode() override { Send("EnterMaintenanceMode"); }

    // The bindings below name pure virtual handlers. A call through a pointer to a virtual member
    // is dispatched on the object, so the concrete scope's override is the one that runs.
    OUDIRO_RECEIVER_TABLE(ServerMatchmakerScope_Abstract)
    static void BindReceivers(ReceiverBinder<ServerMatchmakerScope_Abstract>& r) {
        using S = ServerMatchmakerScope_Abstract;
        // One entry for each method of ClientMatchmakerScopeSender, in the same order. The text is
        // the one the client passes to Send, and the handler's parameters must match the arguments
        // sent with it.
        r.ReceiveSignal<&S::RejoinMatch>("RejoinMatch");
        r.ReceiveSignal<&S::AbandonMatch>("AbandonMatch");
        r.ReceiveSignal<&S::StartMatchmaking>("StartMatchmaking");
        r.ReceiveSignal<&S::StopMatchmaking>("StopMatchmaking");
        r.ReceiveSignal<&S::GetOnlinePlayerCount>("GetOnlinePlayerCount");
        r.ReceiveSignal<&S::GetPlayerStatuses>("GetPlayerStatuses");
        r.ReceiveSignal<&S::InvitePlayer>("InvitePlayer");
        r.ReceiveSignal<&S::UninvitePlayer>("UninvitePlayer");
        r.ReceiveSignal<&S::AcceptMatchInvite>("AcceptMatchInvite");
        r.ReceiveSignal<&S::RejectMatchInvite>("RejectMatchInvite");
        r.ReceiveSignal<&S::OnLeaveMatchGroup>("OnLeaveMatchGroup");
        r.ReceiveSignal<&S::PlayerProfileChanged>("PlayerProfileChanged");
        r.ReceiveSignal<&S::NotifyFeltboxEvent>("NotifyFeltboxEvent");
    }

protected:
    // The handlers of the client's signals; the peer that sent one is SenderPeer.
    virtual void RejoinMatch() = 0;
    virtual void AbandonMatch() = 0;
    virtual void StartMatchmaking(std::int32_t venueID) = 0;
    virtual void StopMatchmaking() = 0;
    virtual void GetOnlinePlayerCount() = 0;
    // Taken by value, unlike in the sender interface: the handler gets a list of its own that it
    // may keep or move from.
    virtual void GetPlayerStatuses(std::vector<std::int32_t> playerIDs) = 0;
    // userID is the invited player; the inviter is not an argument but SenderPeer. The team is a
    // number chosen by the client, and IsValid(TeamPreference) tells whether it names a known
    // team.
    virtual void InvitePlayer(std::int32_t userID, std::int32_t venueID, TeamPreference teamPreference) = 0;
    virtual void UninvitePlayer(std::int32_t userID) = 0;
    // Here the roles are reversed: SenderPeer is the invited player, and the id names the one who
    // invited.
    virtual void AcceptMatchInvite(std::int32_t inviterUserId, TeamPreference teamPreference) = 0;
    virtual void RejectMatchInvite(std::int32_t inviterUserId) = 0;
    virtual void OnLeaveMatchGroup() = 0;
    // Carries no data, so it tells the server only that the profile is different now, not what
    // changed in it.
    virtual void PlayerProfileChanged() = 0;
    // IsValid(FeltboxEvent) tells whether the number received is one of the known events.
    virtual void NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t targetUserID) = 0;
};

// The client's end, the mirror image of ServerMatchmakerScope_Abstract: the methods that are
// handlers there send here, and the fourteen signals sent there are handled here. The same method
// name therefore means opposite directions in the two classes.
class ClientMatchmakerScope_Abstract : public ClientScope<ClientMatchmakerScopeSender>,
                                       public ClientMatchmakerScopeSender {
public:
    using ISender = ClientMatchmakerScopeSender;
    ISender& GetScopeSender() override { return *this; }

    // Signals without arguments consist of the name alone; the server knows the player from the
    // peer that sent it.
    void RejoinMatch() override { Send("RejoinMatch"); }
    void AbandonMatch() override { Send("AbandonMatch"); }
    void StartMatchmaking(std::int32_t venueID) override { Send("StartMatchmaking", venueID); }
    void StopMatchmaking() override { Send("StopMatchmaking"); }
    void GetOnlinePlayerCount() override { Send("GetOnlinePlayerCount"); }
    void GetPlayerStatuses(const std::vector<std::int32_t>& playerIDs) override {
        Send("GetPlayerStatuses", playerIDs);
    }
    void InvitePlayer(std::int32_t userID, std::int32_t venueID, TeamPreference teamPreference) override {
        // Order matters here too: userID and venueID are both int32, and the server's handler
        // reads them in this order.
        Send("InvitePlayer", userID, venueID, teamPreference);
    }
    void UninvitePlayer(std::int32_t userID) override { Send("UninvitePlayer", userID); }
    void AcceptMatchInvite(std::int32_t inviterUserId, TeamPreference teamPreference) override {
        Send("AcceptMatchInvite", inviterUserId, teamPreference);
    }
    void RejectMatchInvite(std::int32_t inviterUserId) override { Send("RejectMatchInvite", inviterUserId); }
    void OnLeaveMatchGroup() override { Send("OnLeaveMatchGroup"); }
    void PlayerProfileChanged() override { Send("PlayerProfileChanged"); }
    void NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t targetUserID) override {
        Send("NotifyFeltboxEvent", ev, targetUserID);
    }

    OUDIRO_RECEIVER_TABLE(ClientMatchmakerScope_Abstract)
    static void BindReceivers(ReceiverBinder<ClientMatchmakerScope_Abstract>& r) {
        using C = ClientMatchmakerScope_Abstract;
        // One entry for each method of ServerMatchmakerScopeSender, in its order. A signal added
        // to the server's half needs its entry here and a handler below.
        r.ReceiveSignal<&C::OnMatchmakingResult>("OnMatchmakingResult");
        r.ReceiveSignal<&C::MatchFound>("MatchFound");
        r.ReceiveSignal<&C::OnMatchInvite>("OnMatchInvite");
        r.ReceiveSignal<&C::OnMatchInviteResult>("OnMatchInviteResult");
        r.ReceiveSignal<&C::OnMatchInviteDeclined>("OnMatchInviteDeclined");
        r.ReceiveSignal<&C::PlayerJoinedGroup>("PlayerJoinedGroup");
        r.ReceiveSignal<&C::PlayerLeftGroup>("PlayerLeftGroup");
        r.ReceiveSignal<&C::MatchRejoinAvailable>("MatchRejoinAvailable");
        r.ReceiveSignal<&C::MatchRejoinFailed>("MatchRejoinFailed");
        r.ReceiveSignal<&C::OnlinePlayerCountReceived>("OnlinePlayerCountReceived");
        r.ReceiveSignal<&C::OutOfGameRewardsReceived>("OutOfGameRewardsReceived");
        r.ReceiveSignal<&C::OnPlayerStatuses>("OnPlayerStatuses");
        r.ReceiveSignal<&C::FeltboxEventReceived>("FeltboxEventReceived");
        r.ReceiveSignal<&C::EnterMaintenanceMode>("EnterMaintenanceMode");
    }

protected:
    // The handlers of the server's signals.
    virtual void OnMatchmakingResult(MatchmakingResult result) = 0;
    // Text, lists and records arrive by value in these handlers, so an implementation can move
    // them into its own state without a copy.
    virtual void MatchFound(std::string joinCode) = 0;
    virtual void OnMatchInvite(std::string userName, std::int32_t inviterUserID, std::int32_t avatarID,
                               std::int32_t exp, std::int32_t venueID, TeamPreference teamPreference) = 0;
    // userID tells which invited player the result belongs to, so several open invitations can be
    // told apart.
    virtual void OnMatchInviteResult(std::int32_t userID, InviteResult inviteResult) = 0;
    virtual void OnMatchInviteDeclined(std::string invitedUser) = 0;
    virtual void PlayerJoinedGroup(FeltboxUser user, TeamPreference teamPreference) = 0;
    virtual void PlayerLeftGroup(FeltboxUser user) = 0;
    virtual void MatchRejoinAvailable(std::int32_t venueID) = 0;
    virtual void MatchRejoinFailed() = 0;
    virtual void OnlinePlayerCountReceived(std::vector<std::int32_t> count) = 0;
    virtual void OutOfGameRewardsReceived(std::int32_t coinChange, std::int32_t xpChange,
                                          std::int32_t scoreChange) = 0;
    // The table holds only what this one signal carried; merging it with statuses known earlier is
    // up to the implementation.
    virtual void OnPlayerStatuses(PlayerStatusCollection playerStatuses) = 0;
    virtual void FeltboxEventReceived(FeltboxEvent ev, std::int32_t userID) = 0;
    virtual void EnterMaintenanceMode() = 0;
};

}  // namespace oudiro

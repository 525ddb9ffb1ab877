// The matchmaker protocol's status table and both halves: exact bytes, every signal id, and every
// signal through both halves over the in-memory transport.

#include <gtest/gtest.h>

#include "WireTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "encoding/SignalReadError.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/HeadlessSession.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "gameserver/matchmaking/PlayerStatusCache.h"
#include "messaging/NetworkClient.h"
#include "messaging/memory/MemoryClientAdapter.h"
#include "messaging/memory/MemoryNetwork.h"
#include "messaging/memory/MemoryNetworkServer.h"

namespace oudiro {
namespace {

using namespace wiretest;

FeltboxUser SampleUser() {
    FeltboxUser u;
    u.userName("Amal");
    u.userID(1001);
    u.avatarID(7);
    return u;
}

TEST(PlayerStatusCollectionWire, OnlyOnlinePlayersTravelInTableOrder) {
    PlayerStatusCache cache;
    cache.SetPlayerStatus(1001, PlayerOnlineStatus::InMatchmaker);
    // The count 1 as a four-byte little-endian int, then the entry: id 1001 = 0x3E9 as E9 03 00 00
    // and one status byte, 1 for InMatchmaker. An entry takes five bytes.
    EXPECT_EQ(BytesOf(PlayerStatusCollection({1001}, cache)), (Bytes{0x01, 0, 0, 0, 0xE9, 0x03, 0, 0, 0x01}));

    // None online: the single count 0; every status reads Offline.
    PlayerStatusCollection none({5, 6, 1001 + 1}, cache);
    EXPECT_EQ(BytesOf(none), (Bytes{0, 0, 0, 0}));
    // Offline is never written here; it is what an id missing from the table reads as. The
    // receiver therefore can't tell an offline player from one nobody asked about.
    auto read = ReadBack<PlayerStatusCollection>(BytesOf(none));
    EXPECT_EQ(read.GetPlayerStatus(5), PlayerOnlineStatus::Offline);
    EXPECT_EQ(BytesOf(PlayerStatusCollection({}, cache)), (Bytes{0, 0, 0, 0}));

    // Asked order, a repeated id once, not sorted.
    cache.SetPlayerStatus(9, PlayerOnlineStatus::InGame);
    // 4 has no status in the cache and drops out, and the second 1001 adds nothing, so the leading
    // count is 2, the entries written, and not the four ids asked for.
    PlayerStatusCollection two({1001, 9, 1001, 4}, cache);
    Bytes expected;
    AppendInt(expected, 2);
    AppendInt(expected, 1001);
    expected.push_back(1);
    AppendInt(expected, 9);
    expected.push_back(2);
    EXPECT_EQ(BytesOf(two), expected);

    // Setting Offline takes the entry out, so the table goes on holding online players only, and
    // an id not yet present goes to the end: {1001, 9} becomes {9}, then {9, 3}.
    two.OverridePlayerStatus(1001, PlayerOnlineStatus::Offline);
    two.OverridePlayerStatus(3, PlayerOnlineStatus::InMatchmaker);
    EXPECT_EQ(two.onlineStatuses().Keys(), (std::vector<std::int32_t>{9, 3}));
}

TEST(PlayerStatusCollectionWire, ReadingKeepsTheLastStatusOfARepeatedIdAndRefusesImpossibleCounts) {
    // Two entries for id 8, InMatchmaker and then InGame. The second replaces the first, so the
    // table can end up smaller than the count on the wire.
    Bytes b;
    AppendInt(b, 2);
    AppendInt(b, 8);
    b.push_back(1);
    AppendInt(b, 8);
    b.push_back(2);
    auto read = ReadBack<PlayerStatusCollection>(b);
    EXPECT_EQ(read.onlineStatuses().size(), 1u);
    EXPECT_EQ(read.GetPlayerStatus(8), PlayerOnlineStatus::InGame);

    // Each stream holds a single five-byte entry behind its count. -1 is below zero, 3 would need
    // 15 bytes, and 0x7FFFFFFF would need more than 10 GB. The error must be SignalReadError: a
    // reader that first tried to reserve memory for the largest count could fail with another
    // exception type, and the test with it.
    for (std::int32_t count : {-1, 3, 0x7FFFFFFF}) {
        Bytes bad;
        AppendInt(bad, count);
        AppendInt(bad, 8);
        bad.push_back(1);
        SignalReader reader(bad);
        PlayerStatusCollection c;
        EXPECT_THROW(c.Deserialize(reader), SignalReadError) << count;
    }
}

// Unsigned, so that literals such as 0xC1936240, above the signed 32-bit range, can stand in the
// tables. The lookup takes the signed form, hence the cast there.
struct Id {
    const char* name;
    std::uint32_t id;
};

TEST(MatchmakerProtocolIds, EveryReceiverAnswersToTheIdOfItsName) {
    // The numbers are written out so that a renamed signal or a changed hash shows up here, since
    // the id is what travels and picks the receiver. NotifyFeltboxEvent and, in the other list,
    // FeltboxEventReceived take theirs from SignalId itself, so for these two the registration is
    // checked but no fixed number.
    const std::vector<Id> toServer{
        {"RejoinMatch", 0x340699BC},
        {"AbandonMatch", 0xC1936240},
        {"StartMatchmaking", 0x4C19511A},
        {"StopMatchmaking", 0x356416A3},
        {"GetOnlinePlayerCount", 0x4D9148D9},
        {"GetPlayerStatuses", 0x96320C8A},
        {"InvitePlayer", 0xB4011A5A},
        {"UninvitePlayer", 0xEA457D15},
        {"AcceptMatchInvite", 0x19CBAB4B},
        {"RejectMatchInvite", 0xAD9574BE},
        {"OnLeaveMatchGroup", 0xD641646E},
        {"PlayerProfileChanged", 0xCCDD8128},
        {"NotifyFeltboxEvent", static_cast<std::uint32_t>(SignalId("NotifyFeltboxEvent"))},
    };
    const std::vector<Id> toClient{
        {"OnMatchmakingResult", 0x4D52EAA8},
        {"MatchFound", 0x6FF8A745},
        {"OnMatchInvite", 0x0C31773C},
        {"OnMatchInviteResult", 0x32D45704},
        {"OnMatchInviteDeclined", 0xB405A05B},
        {"PlayerJoinedGroup", 0x461019BF},
        {"PlayerLeftGroup", 0xAB81F117},
        {"MatchRejoinAvailable", 0xBFC28213},
        {"MatchRejoinFailed", 0x61F9B611},
        {"OnlinePlayerCountReceived", 0x0D860144},
        {"OutOfGameRewardsReceived", 0x078B1C70},
        {"OnPlayerStatuses", 0x7277A938},
        {"FeltboxEventReceived", static_cast<std::uint32_t>(SignalId("FeltboxEventReceived"))},
        {"EnterMaintenanceMode", 0x6E6E2EBC},
    };
    EXPECT_EQ(SignalId("StartMatchmaking"), 1276727578);
    auto check = [](const ReceiverTable& table, const std::vector<Id>& ids) {
        // Equal counts, together with every listed id being found, mean that a half has no
        // receiver outside its list, so a new signal must be added here too. A missing receiver
        // ends only this call of the lambda, and the other half is still checked.
        EXPECT_EQ(table.Count(), ids.size());
        for (const Id& e : ids) {
            EXPECT_EQ(static_cast<std::uint32_t>(SignalId(e.name)), e.id) << e.name;
            const SignalReceiver* r = table.Find(static_cast<std::int32_t>(e.id));
            ASSERT_NE(r, nullptr) << e.name;
            EXPECT_EQ(r->name, std::string("ReceiveSignal_") + e.name);
        }
    };
    check(SignalMethodBinder::TableOf<ServerMatchmakerScope_Abstract>(), toServer);
    check(SignalMethodBinder::TableOf<ClientMatchmakerScope_Abstract>(), toClient);
}

// Both halves record every signal they receive as one text.
class RecordingServer : public ServerMatchmakerScope_Abstract {
public:
    // Kept in order of arrival, so comparing the whole vector finds a lost, doubled or reordered
    // signal as well as a wrong argument.
    std::vector<std::string> got;

protected:
    void RejoinMatch() override { got.push_back("RejoinMatch"); }
    void AbandonMatch() override { got.push_back("AbandonMatch"); }
    void StartMatchmaking(std::int32_t v) override { got.push_back("StartMatchmaking " + std::to_string(v)); }
    void StopMatchmaking() override { got.push_back("StopMatchmaking"); }
    void GetOnlinePlayerCount() override { got.push_back("GetOnlinePlayerCount"); }
    void GetPlayerStatuses(std::vector<std::int32_t> ids) override {
        std::string t = "GetPlayerStatuses";
        for (auto i : ids) t += " " + std::to_string(i);
        got.push_back(t);
    }
    void InvitePlayer(std::int32_t u, std::int32_t v, TeamPreference t) override {
        // Enums go into the text as their numbers, so the expected texts pin these too: Team2
        // shows as 2. OnMatchmakingResult differs and records the name.
        got.push_back("InvitePlayer " + std::to_string(u) + " " + std::to_string(v) + " " +
                      std::to_string(static_cast<int>(t)));
    }
    void UninvitePlayer(std::int32_t u) override { got.push_back("UninvitePlayer " + std::to_string(u)); }
    void AcceptMatchInvite(std::int32_t u, TeamPreference t) override {
        got.push_back("AcceptMatchInvite " + std::to_string(u) + " " + std::to_string(static_cast<int>(t)));
    }
    void RejectMatchInvite(std::int32_t u) override {
        got.push_back("RejectMatchInvite " + std::to_string(u));
    }
    void OnLeaveMatchGroup() override { got.push_back("OnLeaveMatchGroup"); }
    void PlayerProfileChanged() override { got.push_back("PlayerProfileChanged"); }
    void NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t t) override {
        got.push_back("NotifyFeltboxEvent " + std::to_string(static_cast<int>(ev)) + " " + std::to_string(t));
    }
};

class RecordingClient : public ClientMatchmakerScope_Abstract {
public:
    std::vector<std::string> got;

protected:
    void OnMatchmakingResult(MatchmakingResult r) override {
        got.push_back(std::string("OnMatchmakingResult ") + ToString(r));
    }
    // The quotes make an empty code visible: the test sends one and expects MatchFound ''.
    void MatchFound(std::string code) override { got.push_back("MatchFound '" + code + "'"); }
    void OnMatchInvite(std::string name, std::int32_t id, std::int32_t avatar, std::int32_t exp,
                       std::int32_t venue, TeamPreference t) override {
        got.push_back("OnMatchInvite " + name + " " + std::to_string(id) + " " + std::to_string(avatar) +
                      " " + std::to_string(exp) + " " + std::to_string(venue) + " " +
                      std::to_string(static_cast<int>(t)));
    }
    void OnMatchInviteResult(std::int32_t id, InviteResult r) override {
        got.push_back("OnMatchInviteResult " + std::to_string(id) + " " +
                      std::to_string(static_cast<int>(r)));
    }
    void OnMatchInviteDeclined(std::string who) override { got.push_back("OnMatchInviteDeclined " + who); }
    void PlayerJoinedGroup(FeltboxUser u, TeamPreference t) override {
        got.push_back("PlayerJoinedGroup " + u.userName() + " " + std::to_string(u.avatarID()) + " " +
                      std::to_string(static_cast<int>(t)));
    }
    void PlayerLeftGroup(FeltboxUser u) override { got.push_back("PlayerLeftGroup " + u.userName()); }
    void MatchRejoinAvailable(std::int32_t v) override {
        got.push_back("MatchRejoinAvailable " + std::to_string(v));
    }
    void MatchRejoinFailed() override { got.push_back("MatchRejoinFailed"); }
    void OnlinePlayerCountReceived(std::vector<std::int32_t> counts) override {
        std::string t = "OnlinePlayerCountReceived";
        for (auto c : counts) t += " " + std::to_string(c);
        got.push_back(t);
    }
    void OutOfGameRewardsReceived(std::int32_t c, std::int32_t x, std::int32_t s) override {
        got.push_back("OutOfGameRewardsReceived " + std::to_string(c) + " " + std::to_string(x) + " " +
                      std::to_string(s));
    }
    void OnPlayerStatuses(PlayerStatusCollection s) override {
        // The number of entries comes first, then the status of user 1001. The test asks the cache
        // for 1001 and the unknown 3; only 1001 travels, in game, so the text ends in "1 2".
        got.push_back("OnPlayerStatuses " + std::to_string(s.onlineStatuses().size()) + " " +
                      std::to_string(static_cast<int>(s.GetPlayerStatus(1001))));
    }
    void FeltboxEventReceived(FeltboxEvent ev, std::int32_t u) override {
        got.push_back("FeltboxEventReceived " + std::to_string(static_cast<int>(ev)) + " " +
                      std::to_string(u));
    }
    void EnterMaintenanceMode() override { got.push_back("EnterMaintenanceMode"); }
};

// One server and one client joined by an in-memory network. Scopes and the connection are left to
// the tests, because these differ in which comes first. The session and the network stand ahead of
// both ends and so are destroyed after them.
class MatchmakerProtocolTest : public ::testing::Test {
protected:
    MatchmakerProtocolTest() : session(0.01) {
        server = std::make_unique<MemoryNetworkServer<FeltboxPeer>>(network);
        auto adapter = std::make_unique<MemoryClientAdapter>(network);
        // Taken before the move, which leaves the unique_ptr empty. The client owns the adapter
        // from then on, so this pointer is good only as long as the client keeps it.
        clientAdapter = adapter.get();
        client.SetAdapter(std::move(adapter));
    }
    // Sent signals wait in the connection's queue until the engine steps, so each exchange needs
    // frames before its result can be checked.
    void Frames(int n = 5) { session.engine.StepFrames(n); }

    HeadlessSession session;
    MemoryNetwork network;
    std::unique_ptr<MemoryNetworkServer<FeltboxPeer>> server;
    NetworkClient client;
    MemoryClientAdapter* clientAdapter = nullptr;
};

TEST_F(MatchmakerProtocolTest, StartMatchmakingOnChannelFiveIsTheseBytes) {
    server->RegisterScope<RecordingServer>(ScopeIdentifier(1));
    ASSERT_TRUE(server->StartListening(7000));
    client.Connect("localhost", 7000);
    Frames();
    // Registered once the connection is up and entered by hand, so that the test itself picks
    // channel 5 for the two channel bytes.
    auto scope = client.RegisterScope<RecordingClient>(1);
    scope->EnterScope(5);
    // Drops whatever is queued already, so that the signal below is the only entry. No frame may
    // run between sending and reading the queue, as the server could take the signal out.
    clientAdapter->Connection()->toServer.clear();
    scope->SendToServer().StartMatchmaking(3);
    auto& queue = clientAdapter->Connection()->toServer;
    ASSERT_EQ(queue.size(), 1u);
    // Channel 5 as a 16-bit little-endian number, the signal id 0x4C19511A as 1A 51 19 4C, then
    // the argument 3 as a four-byte int. No length or argument count travels along, so both halves
    // must agree on the parameter types.
    EXPECT_EQ(queue.front().bytes, (Bytes{0x05, 0x00, 0x1A, 0x51, 0x19, 0x4C, 0x03, 0x00, 0x00, 0x00}));
}

TEST_F(MatchmakerProtocolTest, EverySignalCrossesBothHalvesWithItsArguments) {
    // Both scopes are registered before connecting here, so the client scope becomes active
    // through the connection, without an EnterScope by hand.
    auto serverScope = server->RegisterScope<RecordingServer>(ScopeIdentifier(1));
    auto clientScope = client.RegisterScope<RecordingClient>(1);
    ASSERT_TRUE(server->StartListening(7001));
    client.Connect("localhost", 7001);
    Frames();
    ASSERT_TRUE(clientScope->IsActive());

    ClientMatchmakerScopeSender& up = clientScope->SendToServer();
    up.RejoinMatch();
    up.AbandonMatch();
    up.StartMatchmaking(3);
    up.StopMatchmaking();
    up.GetOnlinePlayerCount();
    up.GetPlayerStatuses({1001, -2});
    up.InvitePlayer(55, 6, TeamPreference::Team2);
    up.UninvitePlayer(55);
    up.AcceptMatchInvite(44, TeamPreference::Team1);
    up.RejectMatchInvite(44);
    up.OnLeaveMatchGroup();
    up.PlayerProfileChanged();
    up.NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 77);
    Frames();
    EXPECT_EQ(
        serverScope->got,
        (std::vector<std::string>{"RejoinMatch", "AbandonMatch", "StartMatchmaking 3", "StopMatchmaking",
                                  "GetOnlinePlayerCount", "GetPlayerStatuses 1001 -2", "InvitePlayer 55 6 2",
                                  "UninvitePlayer 55", "AcceptMatchInvite 44 1", "RejectMatchInvite 44",
                                  "OnLeaveMatchGroup", "PlayerProfileChanged", "NotifyFeltboxEvent 1 77"}));

    PlayerStatusCache cache;
    cache.SetPlayerStatus(1001, PlayerOnlineStatus::InGame);
    FeltboxUser user = SampleUser();
    // 40000 does not fit a signed 16-bit number, and as part of a FeltboxUser the avatar id
    // arrives as 40000 - 65536 = -25536. OnMatchInvite passes the same number as an int32 argument
    // of its own, and there it stays 40000.
    user.avatarID(40000);
    // Addresses a single peer, and at(0) throws if none is connected; the other signals go out
    // through SendToAll. With one client both ways end in the same list, so both are covered.
    ServerMatchmakerScopeSender& down = serverScope->SendToPeer(server->Peers().at(0));
    down.OnMatchmakingResult(MatchmakingResult::TeamIsFull);
    serverScope->SendToAll().MatchFound("");
    serverScope->SendToAll().OnMatchInvite("Guest-9", 9, 40000, 300, 6, TeamPreference::Team1);
    serverScope->SendToAll().OnMatchInviteResult(55, InviteResult::PlayerDoesNotMeetCoinRequirements);
    serverScope->SendToAll().OnMatchInviteDeclined("Bashir");
    serverScope->SendToAll().PlayerJoinedGroup(user, TeamPreference::Team2);
    serverScope->SendToAll().PlayerLeftGroup(user);
    serverScope->SendToAll().MatchRejoinAvailable(11);
    serverScope->SendToAll().MatchRejoinFailed();
    serverScope->SendToAll().OnlinePlayerCountReceived({1, 2, 3, 4, 5, 6, 7, 8});
    serverScope->SendToAll().OutOfGameRewardsReceived(100, -5, 12);
    serverScope->SendToAll().OnPlayerStatuses(cache.GetPlayerStatuses({1001, 3}));
    serverScope->SendToAll().FeltboxEventReceived(FeltboxEvent::CancelMatchInvite, 9);
    serverScope->SendToAll().EnterMaintenanceMode();
    Frames();
    EXPECT_EQ(
        clientScope->got,
        (std::vector<std::string>{
            "OnMatchmakingResult TeamIsFull", "MatchFound ''", "OnMatchInvite Guest-9 9 40000 300 6 1",
            "OnMatchInviteResult 55 3", "OnMatchInviteDeclined Bashir", "PlayerJoinedGroup Amal -25536 2",
            "PlayerLeftGroup Amal", "MatchRejoinAvailable 11", "MatchRejoinFailed",
            "OnlinePlayerCountReceived 1 2 3 4 5 6 7 8", "OutOfGameRewardsReceived 100 -5 12",
            "OnPlayerStatuses 1 2", "FeltboxEventReceived 2 9", "EnterMaintenanceMode"}));
}

}  // namespace
}  // namespace oudiro

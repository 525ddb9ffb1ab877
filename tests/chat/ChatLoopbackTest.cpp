/*
 * Runs chat clients against a chat server over local UDP, with a backend answering the HTTP calls
 * that create players, invitations and kicks. Time moves when a test pumps frames: FramesUntil
 * waits for a condition, and Frames pumps a fixed number where the point is that nothing happens.
 * A client records what it hears as short strings in events, texts in messages and disconnect
 * codes in reasons, and the tests compare these lists. A connection starts in the authentication
 * scope and is then placed in its Clubhall's chat or in General. Membership changes are made at
 * the backend first and announced through the chat afterwards.
 */
#include "../support/CaptureRelay.h"
#include "ChatTestSupport.h"

namespace oudiro::chattest {
namespace {

using Lines = std::vector<std::string>;

// The events after the first one that matches `from`.
Lines From(const ChatUser& u, const std::string& from) {
    // The result starts with the matching event itself, so From(u, "count 3") begins with "count
    // 3". Without a match it is empty and fails a comparison with expected lines.
    auto it = std::find(u.events.begin(), u.events.end(), from);
    return it == u.events.end() ? Lines{} : Lines(it, u.events.end());
}

// Every channel answered its history request (the stored one, then the server's).
bool Settled(const ChatUser& u) {
    // A prefix test, so "history 0" and "history 2" both count. The total must be exactly 2; a
    // third answer would make this false again.
    return std::count_if(u.events.begin(), u.events.end(),
                         [](const std::string& e) { return e.rfind("history", 0) == 0; }) == 2;
}

// The Clubhall and its three members exist before anyone connects. Tests open the connections
// themselves, so they control the order of arrival and with it the counts that clients hear.
class ChatLoopbackTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        leader = NewPlayer("leader");
        amal = NewPlayer("amal");
        bilal = NewPlayer("bilal");
        clubhall = NewClubhall("Cedars", leader, {amal, bilal});
    }
    std::string Active() const { return "active " + std::to_string(clubhall); }

    Player leader, amal, bilal;
    int32_t clubhall = 0;
};

TEST_F(ChatLoopbackTest, MembersEnterTheirClubhallChatWithCountsAndRelaysReachTheOthers) {
    auto l = Connect(leader);
    ASSERT_TRUE(FramesUntil([&] { return l->Has("count 1"); }));
    auto a = Connect(amal);
    ASSERT_TRUE(FramesUntil([&] { return a->Has("count 2") && l->Has("count 2"); }));
    auto b = Connect(bilal);
    // Arrivals are spaced out by waiting for the new count at those already present. Bilal, third
    // to enter, therefore hears "count 3" as his first count and has exactly four events.
    ASSERT_TRUE(FramesUntil([&] { return b->events.size() == 4 && a->Has("count 3") && l->Has("count 3"); }));
    EXPECT_EQ(b->events, (Lines{"history 0", Active(), "count 3", "history 0"}));
    EXPECT_EQ(server->GetClubhallScope(clubhall).Peers().size(), 3u);
    // Placed connections have left the authentication scope; they are not kept in both.
    EXPECT_TRUE(server->AuthScope().Peers().empty());

    a->Channel().SendMembersChanged(MemberChangeType::PendingMembers);
    b->Channel().SendClubhallDetailsChanged();
    b->Channel().SendProductsChanged();
    ASSERT_TRUE(FramesUntil([&] { return l->Has("products") && a->Has("products"); }));
    // Extra frames let a wrongly echoed relay arrive before the checks that senders did not hear
    // their own.
    Frames(20);
    // One sender's relays arrive in its order; the two senders' may interleave.
    EXPECT_EQ(From(*a, "details"), (Lines{"details", "products"}));
    EXPECT_TRUE(l->Has("members PendingMembers") && l->Has("details"));
    EXPECT_FALSE(a->Has("members PendingMembers"));
    EXPECT_FALSE(b->Has("details") || b->Has("products"));

    b->service->SetConnected(false);
    ASSERT_TRUE(FramesUntil([&] { return l->events.back() == "count 2" && a->events.back() == "count 2"; }));
    EXPECT_EQ(b->events.back(), "inactive");
    a->service->SetConnected(false);
    l->service->SetConnected(false);
    // The emptied Clubhall chat is removed, its channel freed.
    ASSERT_TRUE(FramesUntil([&] { return server->ClubhallScopeCount() == 0; }));
}

// The original leak: the chat client's first datagram carried the backend token in clear. Through a
// relay on the path, a chat and its texts go as before and no datagram holds the token or a text.
TEST_F(ChatLoopbackTest, ARelayOnThePathSeesNoTokenOrChatText) {
    // The leader alone connects through the relay, while Amal goes straight to the server port.
    // The captured datagrams are thus the leader's traffic, which is why the leader's token and
    // the leader's text are searched for.
    test::UdpRelay relay(port);
    auto l = std::make_unique<ChatUser>(backend.backend->BaseUrl(), leader, relay.Port());
    l->service->SetConnected(true);
    auto a = Connect(amal);
    ASSERT_TRUE(FramesUntil([&] { return l->Has("count 2") && a->Has("count 2"); }));
    l->Channel().SendChatMessage("a text only members read");
    ASSERT_TRUE(FramesUntil([&] { return a->messages.size() == 1; }));
    const auto captured = relay.Captured();
    // Without this check the two searches below would also pass if the relay had captured nothing.
    ASSERT_FALSE(captured.empty());
    EXPECT_FALSE(test::AnyContains(captured, leader.token));
    EXPECT_FALSE(test::AnyContains(captured, "a text only members read"));
}

TEST_F(ChatLoopbackTest, ChatReachesEveryoneWithIdsAndAReconnectFetchesOnlyWhatWasMissed) {
    auto l = Connect(leader);
    auto a = Connect(amal);
    ASSERT_TRUE(FramesUntil([&] { return l->Has("count 2") && a->Has("count 2"); }));
    // The playing card symbol takes four bytes in UTF-8, so this also checks that such characters
    // arrive whole. Unlike the relays, a chat text comes back to its sender too, with the id the
    // server gave it.
    l->Channel().SendChatMessage("marhaba 🂡");
    ASSERT_TRUE(FramesUntil([&] { return l->messages.size() == 1 && a->messages.size() == 1; }));
    a->Channel().SendChatMessage("hello");
    ASSERT_TRUE(FramesUntil([&] { return l->messages.size() == 2 && a->messages.size() == 2; }));
    EXPECT_EQ(l->messages[0].id, 1);
    EXPECT_EQ(l->messages[0].senderUserID, leader.id);
    EXPECT_EQ(a->messages[0].messageText, "marhaba 🂡");
    EXPECT_EQ(l->messages[1].id, 2);
    EXPECT_EQ(l->messages[1].senderUserID, amal.id);

    // Amal's screen keeps the history when it goes away; meanwhile one more message arrives.
    ASSERT_TRUE(a->Channel().history()->Save(clubhall));
    a->service->SetConnected(false);
    ASSERT_TRUE(FramesUntil([&] { return l->events.back() == "count 1"; }));
    l->Channel().SendChatMessage("while you were away");
    ASSERT_TRUE(FramesUntil([&] { return l->messages.size() == 3; }));

    // Emptying the list lets the events of the second connection be compared as a whole.
    a->events.clear();
    a->service->SetConnected(true);
    ASSERT_TRUE(FramesUntil([&] { return a->HistoryIDs().size() == 3; }));
    // The three ids are already there; the extra frames would reveal a message delivered twice.
    Frames(30);
    EXPECT_EQ(a->HistoryIDs(), (std::vector<int32_t>{1, 2, 3}));
    // "history 2" is the saved history with messages 1 and 2, shown before the chat is entered.
    // The server then adds the missed message 3, which gives "history 3".
    EXPECT_EQ(a->events, (Lines{"history 2", Active(), "count 2", "history 3"}));

    // A client with nothing stored gets everything once.
    auto b = Connect(bilal);
    ASSERT_TRUE(FramesUntil([&] { return b->HistoryIDs().size() == 3; }));
    Frames(30);
    EXPECT_EQ(b->HistoryIDs(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(ChatLoopbackTest, TextsAreCutToTheirLengthAndEachPeerIsRateLimited) {
    auto l = Connect(leader);
    auto a = Connect(amal);
    ASSERT_TRUE(FramesUntil([&] { return l->Has("count 2") && a->Has("count 2"); }));
    // With one history request already counted, 19 of these 30 relays fit an allowance of 20,
    // which is the number the leader hears below.
    for (int i = 0; i < 30; ++i) a->Channel().SendProductsChanged();
    std::string arabic;
    // The letter takes two bytes in UTF-8, so the text is 400 bytes long. It is cut to 192
    // letters, or 384 bytes: the limit counts characters, not bytes.
    for (int i = 0; i < 200; ++i) arabic += "ع";
    l->Channel().SendChatMessage(arabic);
    l->Channel().SendChatMessage("   ");
    for (int i = 0; i < 6; ++i) l->Channel().SendChatMessage("m" + std::to_string(i));
    ASSERT_TRUE(FramesUntil([&] { return l->messages.size() >= 5; }));
    // Five of the eight texts arrive: the cut one and m0 to m3. The blank one is dropped, and m4
    // and m5 exceed the allowance. The extra frames would show a sixth.
    Frames(30);
    ASSERT_EQ(l->messages.size(), 5u);
    EXPECT_EQ(l->messages[0].messageText.size(), 192u * 2);
    EXPECT_EQ(l->messages[4].messageText, "m3");
    // Amal's own history request counts against the same allowance as her relays.
    EXPECT_EQ(std::count(l->events.begin(), l->events.end(), "products"), 19);
}

TEST_F(ChatLoopbackTest, AConnectionThatNeverAuthenticatesIsClosed) {
    server->Limits().authTimeoutSeconds = 1;
    // A bare client without the service around it: nothing here sends Authenticate, so it enters
    // the authentication scope and stays there until the one-second limit closes it.
    ChatClient silent;
    silent.SetAdapter(std::make_unique<UdpClientAdapter>(Key));
    std::vector<uint8_t> reasons;
    ScopedSubscription s = silent.OnDisconnected.Add([&](uint8_t r) { reasons.push_back(r); });
    silent.NetworkClient::Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return silent.ChatAuthScope->IsActive(); }));
    ASSERT_TRUE(FramesUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons[0], 2);
    silent.Dispose();
}

TEST_F(ChatLoopbackTest, AKickByTheLeaderMovesTheTargetToGeneralAndAPlainMembersKickChangesNothing) {
    auto l = Connect(leader);
    auto a = Connect(amal);
    auto b = Connect(bilal);
    ASSERT_TRUE(FramesUntil([&] { return l->Has("count 3") && a->Has("count 3") && b->Has("count 3"); }));
    // Waiting for both history answers keeps late ones out of the event lists checked further
    // down.
    ASSERT_TRUE(FramesUntil([&] { return Settled(*l) && Settled(*a) && Settled(*b); }));

    // Bilal (no kick permission) and the leader kicking someone still in the Clubhall: nothing.
    b->Channel().SendMemberKicked(leader.id);
    l->Channel().SendMemberKicked(amal.id);
    // There is no event to wait for, so 200 frames, a little over three seconds of virtual time,
    // give a wrong relay the chance to show up.
    Frames(200);
    EXPECT_FALSE(l->Has("kicked") || a->Has("kicked") || b->Has("members AcceptedMembers"));
    EXPECT_EQ(server->GetClubhallScope(clubhall).Peers().size(), 3u);

    // The backend must drop the membership first. The same notice from the leader changed nothing
    // while Amal was still a member; sent after this call, it moves her.
    ASSERT_EQ(backend.Post("api/trix/clubhall/kick/.json", {{"kicked_user", amal.id}}, leader.token).status,
              200);
    l->Channel().SendMemberKicked(amal.id);
    ASSERT_TRUE(FramesUntil([&] { return a->InGeneral() && b->Has("members AcceptedMembers"); }));
    EXPECT_TRUE(a->Has("kicked"));
    EXPECT_FALSE(a->InClubhall());
    ASSERT_TRUE(FramesUntil([&] { return l->events.back() == "members AcceptedMembers"; }));
    Lines after = From(*l, "count 3");
    // The server's history answer may come before or after "count 3", so it is taken out. What
    // remains shows the order: the count falls first, then the member list is announced.
    std::erase(after, "history 0");
    EXPECT_EQ(after, (Lines{"count 3", "count 2", "members AcceptedMembers"}));
    EXPECT_NE(server->GeneralScope().FindPeer(amal.id), nullptr);

    // From General, the kicked player still hears invitations.
    l->Channel().RelayPlayerInvite(amal.id);
    ASSERT_TRUE(FramesUntil([&] { return a->Has("invite " + std::to_string(clubhall)); }));
}

TEST_F(ChatLoopbackTest, TwoConnectionsOfOneUserAreBothServedAndTheLaterStaysReachable) {
    Player solo = NewPlayer("solo");
    auto first = Connect(solo);
    ASSERT_TRUE(FramesUntil([&] { return first->InGeneral(); }));
    auto second = Connect(solo);
    ASSERT_TRUE(FramesUntil([&] { return second->InGeneral(); }));
    // When one user has two connections, the lookup by user id gives the later one.
    EXPECT_EQ(server->GeneralScope().FindPeer(solo.id), server->GeneralScope().Peers().back());
    // Closing the earlier connection must not remove the user's entry, which now belongs to the
    // later one.
    first->service->SetConnected(false);
    ASSERT_TRUE(FramesUntil([&] { return server->GeneralScope().Peers().size() == 1; }));
    ASSERT_NE(server->GeneralScope().FindPeer(solo.id), nullptr);

    auto l = Connect(leader);
    auto l2 = Connect(leader);
    // Both connections belong to the leader, so the count is of connections, not of people.
    ASSERT_TRUE(FramesUntil([&] { return l->Has("count 2") && l2->Has("count 2"); }));
    l->Channel().RelayPlayerInvite(solo.id);
    ASSERT_TRUE(FramesUntil([&] { return second->Has("invite " + std::to_string(clubhall)); }));
    l->Channel().SendChatMessage("both");
    // The sender's other connection receives the text as well, once on each.
    ASSERT_TRUE(FramesUntil([&] { return l2->messages.size() == 1 && l->messages.size() == 1; }));
}

TEST_F(ChatLoopbackTest, AForgedUserIdOrAWrongVersionIsRefusedAndPlacesNothing) {
    Player other = NewPlayer("other");
    struct Case {
        std::string what;
        Player player;
        int32_t claimed;
        uint8_t reason;
    };
    // The first and last cases pair a valid token with somebody else's id or an unknown one; the
    // middle two have a bad token. All four end with the same code, 2.
    for (const Case& c :
         std::vector<Case>{{"another user's id", amal, leader.id, 2},
                           {"an unknown token", Player{amal.id, "not-a-token"}, 0, 2},
                           {"a token with a line break", Player{amal.id, amal.token + "\r\nX: y"}, 0, 2},
                           {"a user who does not exist", other, 999999, 2}}) {
        auto forged = Connect(c.player, c.claimed);
        ASSERT_TRUE(FramesUntil([&] { return !forged->reasons.empty(); })) << c.what;
        EXPECT_EQ(forged->reasons[0], c.reason) << c.what;
        EXPECT_FALSE(forged->InClubhall() || forged->InGeneral()) << c.what;
        forged->service->SetConnected(false);
    }
    // Refused connections do not even bring the Clubhall's chat into being.
    EXPECT_EQ(server->FindClubhallScope(clubhall), nullptr);
    EXPECT_TRUE(server->GeneralScope().Peers().empty());

    // A client of another version, by hand.
    ChatClient old;
    old.SetAdapter(std::make_unique<UdpClientAdapter>(Key));
    std::vector<uint8_t> reasons;
    ScopedSubscription s1 = old.OnDisconnected.Add([&](uint8_t r) { reasons.push_back(r); });
    // Id and token are valid here, so the version number is the one thing that can be refused.
    // Code 1 tells this apart from the failed identity checks, which give 2.
    ScopedSubscription s2 = old.ChatAuthScope->OnEnterScopeEvent.Add(
        [&] { old.ChatAuthScope->SendToServer().Authenticate(amal.id, amal.token, 1); });
    old.connectAllowed = true;
    old.NetworkClient::Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons[0], 1);
    old.Dispose();
}

// A join reaction reaches a Clubhall's chat only when that Clubhall had an open invitation or
// request with the sender, and an acceptance only once the sender is placed in it as a member;
// an outsider's reactions relay nothing.
TEST_F(ChatLoopbackTest, AJoinReactionIsRelayedOnlyForTheClubhallsOwnInvitation) {
    const std::string id = std::to_string(clubhall);
    Player outsider = NewPlayer("outsider");
    Player carol = NewPlayer("carol");
    auto l = Connect(leader);
    ASSERT_TRUE(FramesUntil([&] { return Settled(*l); }));
    auto o = Connect(outsider);
    ASSERT_TRUE(FramesUntil([&] { return o->InGeneral(); }));
    for (auto r :
         {ClubhallInviteReaction::Reject, ClubhallInviteReaction::Cancel, ClubhallInviteReaction::Accept})
        o->service->GetGeneralChannel().SendJoinReaction(clubhall, r);
    // This may hold before the reactions have arrived, so the 200 frames after it give them time
    // to be handled. An acceptance places its sender again, and the outsider must come back to
    // General.
    ASSERT_TRUE(FramesUntil([&] { return server->AuthScope().Peers().empty() && o->InGeneral(); }));
    Frames(200);
    EXPECT_FALSE(l->Has("members PendingMembers") || l->Has("members AllMembers"));
    EXPECT_NE(server->GeneralScope().FindPeer(outsider.id), nullptr) << "placed again outside any Clubhall";

    // An invitation relayed by a member, then refused: the Clubhall hears it once.
    auto c = Connect(carol);
    // The wait looks at the server's side, since the invitation is relayed to whoever the server
    // finds in General.
    ASSERT_TRUE(FramesUntil([&] { return server->GeneralScope().FindPeer(carol.id) != nullptr; }));
    ASSERT_EQ(
        backend.Post("api/trix/clubhall/invite/.json", {{"invited_user", carol.id}}, leader.token).status,
        201);
    l->Channel().RelayPlayerInvite(carol.id);
    ASSERT_TRUE(FramesUntil([&] { return c->Has("invite " + id); }));
    // Reads the membership id from the player's own pending list. It takes the first entry, so it
    // must be called while the invitation is open and is the player's sole one, as it is for Carol
    // in both uses.
    auto memberOf = [&](const Player& p) {
        return std::to_string(backend.Get("api/trix/clubhall/pending-memberships/.json", p.token)
                                  .json()["results"][0]["member_id"]
                                  .get<int64_t>());
    };
    ASSERT_EQ(backend
                  .Send("PUT", "api/trix/clubhall/" + id + "/members/" + memberOf(carol) + "/reject/.json",
                        Json::object(), carol.token)
                  .status,
              200);
    c->service->GetGeneralChannel().SendJoinReaction(clubhall, ClubhallInviteReaction::Reject);
    ASSERT_TRUE(FramesUntil([&] { return l->Has("members PendingMembers"); }));
    // The first refusal used up the invitation, so the same reaction sent again relays nothing and
    // the count stays at 1.
    c->service->GetGeneralChannel().SendJoinReaction(clubhall, ClubhallInviteReaction::Reject);
    Frames(120);
    EXPECT_EQ(std::count(l->events.begin(), l->events.end(), "members PendingMembers"), 1);

    // An invitation made while offline is learned when the player comes online; accepting it is
    // told once the player is placed in the Clubhall.
    c.reset();
    backend.now += 10'000;  // past the stand-in's window for a repeated POST
    ASSERT_EQ(
        backend.Post("api/trix/clubhall/invite/.json", {{"invited_user", carol.id}}, leader.token).status,
        201);
    c = Connect(carol);
    // No relay is sent this time: the server has to learn of the open invitation while placing
    // Carol. The pointer is tested first because she may not be in General yet.
    ASSERT_TRUE(FramesUntil([&] {
        // The client too must have entered General: a reaction sent before that is dropped.
        auto p = server->GeneralScope().FindPeer(carol.id);
        return p && p->pendingClubhalls.count(clubhall) == 1 && c->InGeneral();
    }));
    // The acceptance is stored at the backend before it is announced, so that the new placement
    // finds Carol to be a member.
    ASSERT_EQ(backend
                  .Send("PUT", "api/trix/clubhall/" + id + "/members/" + memberOf(carol) + "/accept/.json",
                        Json::object(), carol.token)
                  .status,
              200);
    c->service->GetGeneralChannel().SendJoinReaction(clubhall, ClubhallInviteReaction::Accept);
    ASSERT_TRUE(FramesUntil([&] { return c->InClubhall() && l->Has("members AllMembers"); }));
}

TEST_F(ChatLoopbackTest, ALostConnectionComesBackLaterUnlessTheWishWasWithdrawn) {
    // The delay is shared by the whole class, so it is set back to 30 at the end for the tests
    // that follow.
    ChatClient::ReconnectAfterSeconds = 1;
    auto a = Connect(amal);
    ASSERT_TRUE(FramesUntil([&] { return a->InClubhall(); }));
    // Closing from the server's side leaves the client's wish to be connected in place, and that
    // wish is what brings it back.
    auto dropServerSide = [&] {
        for (auto& p : server->GetClubhallScope(clubhall).Peers()) p->DisconnectWithMessage(0);
    };
    dropServerSide();
    // Waiting for the disconnect first matters: the client still counts as inside the Clubhall
    // until it notices, so the next wait could otherwise pass at once.
    ASSERT_TRUE(FramesUntil([&] { return !a->reasons.empty(); }));
    ASSERT_TRUE(FramesUntil([&] { return a->InClubhall(); }));  // back after the delay

    dropServerSide();
    ASSERT_TRUE(FramesUntil([&] { return a->reasons.size() == 2; }));
    a->service->SetConnected(false);  // a log-out before the delay ends
    // Three seconds are well past the one-second delay, so a reconnect that was still pending
    // would have happened by now.
    Frames(180);                      // three seconds of virtual time
    EXPECT_FALSE(a->InClubhall());
    // An attempt under way would count as a failure too, not just a finished connection.
    EXPECT_FALSE(a->service->Client().IsConnected() || a->service->Client().IsConnecting());
    EXPECT_FALSE(a->service->desiredConnectionStatus());
    ChatClient::ReconnectAfterSeconds = 30;
}

}  // namespace
}  // namespace oudiro::chattest

/*
 * Drives the Clubhall service against the in-process backend, and in the later tests the chat
 * server too. A ClubhallUser signs in through its own cloud root and notes the service's events as
 * texts; the fixture runs frames until a request or a state is done, then reads the requests the
 * backend recorded. So the tests check three things together: what was sent, what the service now
 * holds, and which events it raised in which order. The role table and the chat factory are
 * static, so the fixture resets them around each test.
 */
#include "ChatTestSupport.h"
#include "cloud/records/RecordLayer.h"
#include "cloud/social/ClubhallService.h"

namespace oudiro::chattest {
namespace {

using Lines = std::vector<std::string>;

// A player signed in through its own cloud root, with the Clubhall service (and, when asked, the
// chat) and the service's events as texts.
struct ClubhallUser {
    // The listeners are attached here, before LogIn, so the events that follow the sign-in are
    // noted too.
    ClubhallUser(const std::string& baseUrl, const std::string& name, bool legacyProfile = false) {
        root = MakeBackendRoot(baseUrl);
        // The legacy profile form carries no Clubhall; the current one does.
        if (!legacyProfile) root->AccountService()->LegacyProfileConverter = nullptr;
        root->UseClubhallService();
        // The cast is unchecked and holds because UseClubhallService has just put this service in
        // place.
        service = static_cast<ClubhallService*>(root->Clubhalls());
        // A null Clubhall stands for being in none, so leaving one reads "status none".
        auto describe = [](const std::shared_ptr<Clubhall>& c) { return c ? std::to_string(c->id) : "none"; };
        subs.emplace_back(service->OnClubhallStatusChanged().Add(
            [this, describe](std::shared_ptr<Clubhall> c) { events.push_back("status " + describe(c)); }));
        subs.emplace_back(service->OnClubhallMembersModified().Add(
            [this, describe](std::shared_ptr<Clubhall> c) { events.push_back("members " + describe(c)); }));
        subs.emplace_back(service->OnClubhallDetailsModified().Add(
            [this, describe](std::shared_ptr<Clubhall> c) { events.push_back("details " + describe(c)); }));
        // The parameter hides the member of the same name, hence the explicit this.
        this->name = name;
    }
    ~ClubhallUser() {
        // The callbacks write to events through this object, so they are detached before the root
        // and its service go.
        subs.clear();
        root.reset();
    }
    // The password is built from the name, so this works for a player made earlier with NewPlayer
    // under the same name.
    std::shared_ptr<AccountTask> LogIn() {
        return root->AccountService()->LogIn(name, "secret-" + name, false, nullptr);
    }

    std::string name;
    std::unique_ptr<TrixCloudService> root;
    // Borrowed from root, and not to be used once root is reset.
    ClubhallService* service = nullptr;
    Lines events;
    std::vector<ScopedSubscription> subs;
};

class ClubhallServiceTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        // A role table loaded by an earlier test would otherwise still be there, and a test that
        // counts role requests would miss one.
        ClubhallRole::AllRoles.reset();
    }
    void TearDown() override {
        // Tests without chat expect no factory, so one set by a test must not outlive it.
        ClubhallService::MakeChatService = nullptr;
        ChatFixture::TearDown();
    }

    // Waits for the log-in alone. The fetch of the player's Clubhall that follows it may still be
    // under way on return.
    std::unique_ptr<ClubhallUser> SignIn(const std::string& name) {
        auto user = std::make_unique<ClubhallUser>(backend.backend->BaseUrl(), name);
        auto task = user->LogIn();
        EXPECT_TRUE(FramesUntil([&] { return task->isFinished; })) << name;
        EXPECT_TRUE(task->isSuccessful) << task->error;
        return user;
    }
    // Until the request's own continuations (attached before this one) have run.
    template <class R>
    bool Done(const std::shared_ptr<R>& request) {
        // Shared with the callback, because the request may still end after this method has timed
        // out and returned.
        auto ended = std::make_shared<bool>(false);
        // The qualified call reaches the base class's overload even where R has a ContinueWith of
        // its own. Attached last, it marks the point where the earlier continuations have run.
        request->BaseAPIRequest::ContinueWith(std::function<void()>([ended] { *ended = true; }));
        return FramesUntil([&] { return *ended; });
    }
    // The last recorded request to a path (as the backend saw it).
    localbackend::RecordedRequest Last(const std::string& method, const std::string& path) {
        // With no match this stays a default record with an empty path and method. Callers rely on
        // that: comparing the method with "PUT" also proves that the request was made.
        localbackend::RecordedRequest found;
        for (const auto& r : backend.backend->RecordedRequests())
            if (r.method == method && r.path == path) found = r;
        return found;
    }
    std::string Club(int32_t id, const std::string& rest = "") {
        // Club(7, "members/") gives "api/trix/clubhall/7/members/".
        return "api/trix/clubhall/" + std::to_string(id) + "/" + rest;
    }
};

TEST_F(ClubhallServiceTest, CreateSendsTheEmblemAsIndentedTextAndPatchSendsOnlyWhatIsGiven) {
    Player leader = NewPlayer("rana");
    GiveGems(leader);
    auto me = SignIn("rana");
    ClubhallEmblem emblem;
    emblem.frameIndex = 2;
    emblem.iconIndex = 5;
    // One of the two flags is true here, yet both fields go out as false below: one of them is
    // sent inverted.
    auto create = me->service->CreateClubhall("Cedars", "Evening games", true, false, emblem);
    ASSERT_TRUE(Done(create));
    ASSERT_TRUE(me->service->isInClubhall());
    const int32_t id = me->service->currentClubhall()->id;
    Json body = Json::parse(Last("POST", "api/trix/clubhall/").body);
    // On creation the emblem travels as a string that itself holds JSON, indented by two spaces.
    // The patch further down sends it as a nested object instead.
    EXPECT_EQ(body, (Json{{"name", "Cedars"},
                          {"description", "Evening games"},
                          {"is_private", false},
                          {"auto_approve_member_requests", false},
                          {"emblem_json", RecordJson::Write(emblem).dump(2)}}));
    EXPECT_TRUE(body["emblem_json"].get<std::string>().find("\n  \"frameIndex\": 2") != std::string::npos);
    // Creating a Clubhall raises a single event, with no separate members line.
    EXPECT_EQ(me->events, (Lines{"status " + std::to_string(id)}));
    ASSERT_NE(me->service->currentClubhallMember(), nullptr);
    EXPECT_EQ(me->service->currentClubhallMember()->userID, leader.id);

    ClubhallEmblem other;
    other.maskColor = 4;
    auto patchEmblem = me->service->PatchClubhall(std::nullopt, std::nullopt, std::nullopt, &other);
    ASSERT_TRUE(Done(patchEmblem));
    // The body has no other field, since the three empty options are left out. The emblem itself
    // goes whole: the five values that were not set appear with their defaults, such as 2 for
    // iconColor.
    EXPECT_EQ(Json::parse(Last("PATCH", Club(id)).body), (Json{{"emblem_json",
                                                                {{"frameIndex", 0},
                                                                 {"shapeColor", 0},
                                                                 {"maskIndex", 0},
                                                                 {"maskColor", 4},
                                                                 {"iconIndex", 0},
                                                                 {"iconColor", 2}}}}));
    EXPECT_EQ(me->service->currentClubhall()->emblem->maskColor, 4);
    // The first argument is the description. A null emblem is left out just like the empty
    // options.
    auto patchText =
        me->service->PatchClubhall(std::string("Mornings too"), std::nullopt, std::nullopt, nullptr);
    ASSERT_TRUE(Done(patchText));
    EXPECT_EQ(Json::parse(Last("PATCH", Club(id)).body), (Json{{"description", "Mornings too"}}));
    EXPECT_EQ(me->events.back(), "details " + std::to_string(id));

    auto search = me->service->SearchClubhalls("abc");
    ASSERT_TRUE(Done(search));
    EXPECT_EQ(Last("GET", "api/trix/clubhall/").query, "name=abc");
    auto members = me->service->FetchClubhallMembers(id);
    ASSERT_TRUE(Done(members));
    // The caller gave no page size; the service asks for 40 on its own.
    EXPECT_EQ(Last("GET", Club(id, "members/")).query, "page_size=40");
}

TEST_F(ClubhallServiceTest, AResponseWithoutMembersWaitsForTheRoleTableAndMakesTheUserItsLeader) {
    Player leader = NewPlayer("sami");
    // Made directly at the backend, so the user's service has to find out about it by fetching.
    const int32_t id = NewClubhall("Olives", leader, {});
    auto me = SignIn("sami");
    // The log-in's own fetch of the current Clubhall comes first.
    ASSERT_TRUE(FramesUntil([&] { return !me->events.empty(); }));
    // Lets the rest of the log-in work finish, so no late request gets into the list cleared
    // below.
    Frames(10);
    // Emptied again, because the log-in may have filled it and the fetch must then not need to ask
    // for it.
    ClubhallRole::AllRoles.reset();
    me->events.clear();
    backend.backend->ClearRecordedRequests();
    auto fetch = me->service->FetchCurrentClubhall(false, false, true);
    // The event is the sign of completion: by then both the Clubhall and the roles have been asked
    // for.
    ASSERT_TRUE(FramesUntil([&] { return !me->events.empty(); }));
    std::vector<std::string> order;
    for (const auto& r : backend.backend->RecordedRequests()) order.push_back(r.method + " " + r.path);
    // An exact list: the Clubhall first, then the role table, and nothing else, not even a members
    // request.
    EXPECT_EQ(order, (Lines{"GET " + Club(id), "GET api/trix/clubhallrole/"}));
    ASSERT_TRUE(ClubhallRole::AllRoles);
    auto current = me->service->currentClubhall();
    ASSERT_TRUE(current && current->members);
    // The answer named no members, so the service fills in one entry of its own: the signed-in
    // user, accepted, with role 1.
    ASSERT_EQ(current->members->size(), 1u);
    EXPECT_EQ((*current->members)[0].userID, leader.id);
    EXPECT_EQ((*current->members)[0].roleID, 1);
    EXPECT_EQ((*current->members)[0].status, ClubhallMemberStatus::Accepted);
    // One event for the finished Clubhall; waiting for the roles does not add a second.
    EXPECT_EQ(me->events, (Lines{"status " + std::to_string(id)}));
}

TEST_F(ClubhallServiceTest, SettingTheCurrentClubhallTellsMemberChangesFirstAndNoneOnlyTheStatus) {
    Player p = NewPlayer("hadi");
    auto me = SignIn("hadi");
    auto withMembers = [](int32_t id, int n) {
        auto c = std::make_shared<Clubhall>();
        c->id = id;
        // Fills the optional list with n default members; their number is what differs between the
        // calls below.
        c->members.emplace(static_cast<size_t>(n));
        return c;
    };
    me->service->SetCurrentClubhall(withMembers(50, 4));
    me->service->SetCurrentClubhall(withMembers(50, 5));
    me->service->SetCurrentClubhall(nullptr);
    // The first call comes from no Clubhall, so it raises the status alone. The second has the
    // same id but 5 members instead of 4: members first, then status. Null raises just the status.
    EXPECT_EQ(me->events, (Lines{"status 50", "members 50", "status 50", "status none"}));
    EXPECT_FALSE(me->service->isInClubhall());
}

TEST_F(ClubhallServiceTest, AnswersUseTheMembershipPathsWithPutForAcceptAndRejectAndDeleteForCancel) {
    Player leader = NewPlayer("nour");
    Player asker = NewPlayer("ziad");
    Player guest = NewPlayer("linda");
    Player other = NewPlayer("omran");
    GiveGems(leader);
    auto l = SignIn("nour");
    // Made without auto approval, so the join request below stays open until the leader answers
    // it.
    auto create = l->service->CreateClubhall("Pines", "", true, false, ClubhallEmblem{});
    ASSERT_TRUE(Done(create));
    const int32_t id = l->service->currentClubhall()->id;

    // A join request answered with Reject by the leader.
    auto z = SignIn("ziad");
    auto join = z->service->SendClubhallJoinRequest(id, false);
    ASSERT_TRUE(Done(join));
    // The list of pending members is loaded on demand and has no value until this fetch is
    // answered.
    l->service->PendingMembers().Fetch(FetchStyle::FetchNow);
    ASSERT_TRUE(FramesUntil([&] { return l->service->PendingMembers().hasValue(); }));
    ASSERT_EQ(l->service->PendingMembers().value()->size(), 1u);
    ClubhallMember request = l->service->PendingMembers().value()->at(0);
    EXPECT_EQ(request.status, ClubhallMemberStatus::Requested);
    // Cleared so that the members request awaited below can only be one made after the rejection.
    backend.backend->ClearRecordedRequests();
    auto reject = l->service->ProcessInviteReaction(request, ClubhallInviteReaction::Reject);
    ASSERT_TRUE(Done(reject));
    // Rejecting makes the service load the members again. The text after the assertion is built on
    // failure alone and lists what the backend did see.
    ASSERT_TRUE(FramesUntil([&] { return !Last("GET", Club(id, "members/")).path.empty(); })) << [&] {
        std::string all;
        for (const auto& r : backend.backend->RecordedRequests()) all += r.method + " " + r.path + "\n";
        return all;
    }();
    EXPECT_EQ(Last("PUT", Club(id, "members/" + std::to_string(request.member_id) + "/reject/")).method,
              "PUT");
    // The answered entry stays in the loaded list, marked as processed rather than removed.
    EXPECT_EQ(l->service->PendingMembers().value()->at(0).status, ClubhallMemberStatus::Processed);

    // An invitation accepted by a player in no Clubhall makes that Clubhall current.
    auto invite = l->service->SendClubhallInvite(guest.id);
    // The backend has to hold the invitation before Linda signs in and fetches what is pending for
    // her.
    ASSERT_TRUE(Done(invite));
    auto g = SignIn("linda");
    g->service->PendingMembers().Fetch(FetchStyle::FetchNow);
    ASSERT_TRUE(FramesUntil([&] { return g->service->PendingMembers().hasValue(); }));
    ClubhallMember invitation = g->service->PendingMembers().value()->at(0);
    EXPECT_EQ(invitation.status, ClubhallMemberStatus::Invited);
    auto accept = g->service->ProcessInviteReaction(invitation, ClubhallInviteReaction::Accept);
    // Waits for the Clubhall instead of the request, because becoming a member takes effect after
    // the accept has been answered.
    ASSERT_TRUE(FramesUntil([&] { return g->service->isInClubhall(); }));
    EXPECT_EQ(Last("PUT", Club(id, "members/" + std::to_string(invitation.member_id) + "/accept/")).method,
              "PUT");
    EXPECT_EQ(g->service->currentClubhall()->id, id);
    EXPECT_EQ(g->events.back(), "status " + std::to_string(id));

    // An invitation withdrawn by the leader.
    auto second = l->service->SendClubhallInvite(other.id);
    ASSERT_TRUE(Done(second));
    // An invited player is listed among the members as well, which is how the leader gets at the
    // entry to cancel.
    auto pending = l->service->FetchClubhallMembers(id);
    std::shared_ptr<ItemPage<ClubhallMember>> page;
    // The callback writes to a local by reference; that works because Done below runs frames until
    // the request has ended.
    pending->ContinueWith([&](TypedAPIResponse<ItemPage<ClubhallMember>>& r) { page = r.Read(); });
    ASSERT_TRUE(Done(pending));
    ASSERT_TRUE(page);
    auto invited = std::find_if(page->items.begin(), page->items.end(),
                                [&](const ClubhallMember& m) { return m.userID == other.id; });
    // Also guards the next line, which reads through the iterator.
    ASSERT_NE(invited, page->items.end());
    auto cancel = l->service->ProcessInviteReaction(*invited, ClubhallInviteReaction::Cancel);
    int32_t status = 0;
    cancel->ContinueWith([&](const APIResponse& r) { status = r.StatusCode; });
    ASSERT_TRUE(Done(cancel));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(Last("DELETE", Club(id, "members/" + std::to_string(invited->member_id) + "/cancel/")).method,
              "DELETE");
    // A reaction outside the known values gives no request at all, so callers have to expect null.
    EXPECT_EQ(l->service->ProcessInviteReaction(*invited, static_cast<ClubhallInviteReaction>(7)), nullptr);

    // Kicking a member (Linda) through an entry that is not in the loaded list: the backend kicks,
    // nothing changes locally.
    Frames(30);
    l->events.clear();
    ClubhallMember stranger;
    stranger.userID = guest.id;
    // No loaded entry has this id, yet the backend answers 200 below: the player is found by
    // userID.
    stranger.member_id = 999;
    auto kick = l->service->KickMember(stranger);
    int32_t kickStatus = 0;
    kick->ContinueWith([&](const APIResponse& r) { kickStatus = r.StatusCode; });
    ASSERT_TRUE(Done(kick));
    // A few more frames, so an event raised late would still be caught.
    Frames(5);
    EXPECT_EQ(kickStatus, 200);
    EXPECT_TRUE(l->events.empty());
}

TEST_F(ClubhallServiceTest, AKickedMemberAsksTheBackendAndLeavesTheClubhallChatForGeneral) {
    // Set before the users are built and log in, so that their services can make a chat service.
    ClubhallService::MakeChatService = ChatClientService::Factory(Key);
    Player leader = NewPlayer("fadi");
    Player member = NewPlayer("maya");
    const int32_t id = NewClubhall("Figs", leader, {member});
    auto l = std::make_unique<ClubhallUser>(backend.backend->BaseUrl(), "fadi");
    auto m = std::make_unique<ClubhallUser>(backend.backend->BaseUrl(), "maya");
    // The chat address must be known before the log-in, which leads on to the chat connection.
    l->root->UseChatService("127.0.0.1", port);
    m->root->UseChatService("127.0.0.1", port);
    auto lt = l->LogIn();
    auto mt = m->LogIn();
    auto inChat = [](ClubhallUser& u) { return u.service->IsClubhallChatOnline(); };
    ASSERT_TRUE(FramesUntil([&] { return inChat(*l) && inChat(*m); }));
    // The client's view can run ahead of the server's. Both must be peers on the server before the
    // kick, or the notice might not reach the member.
    ASSERT_TRUE(FramesUntil([&] { return server->GetClubhallScope(id).Peers().size() == 2; }));
    // The members arrive apart from the chat connection, and the search below reads them without a
    // null check.
    ASSERT_TRUE(FramesUntil([&] {
        auto c = l->service->currentClubhall();
        return c && c->members && c->members->size() == 2;
    }));

    // Copied out of the list, because the kick changes that list while the entry is still in use.
    const ClubhallMember target = *std::find_if(
        l->service->currentClubhall()->members->begin(), l->service->currentClubhall()->members->end(),
        [&](const ClubhallMember& x) { return x.userID == member.id; });
    auto kick = l->service->KickMember(target);
    // The test does nothing on the member's side: its service learns of the kick through the chat
    // and then finds itself in no Clubhall.
    ASSERT_TRUE(FramesUntil([&] { return !m->service->isInClubhall(); }));
    EXPECT_EQ(m->events.back(), "status none");
    ASSERT_TRUE(FramesUntil([&] { return m->service->IsGeneralChatOnline(); }));
    // The leader's own list loses the entry, while the leader stays in the Clubhall.
    EXPECT_EQ(l->service->currentClubhall()->members->size(), 1u);
    EXPECT_TRUE(l->service->isInClubhall());
}

// The game reads its own profile in the legacy form, which names no Clubhall. A restarted client
// signs in with its stored token: a member still gets its Clubhall, with the members, and its
// Clubhall chat; a player in none gets neither and the general chat.
TEST_F(ClubhallServiceTest, ASignInThroughTheLegacyProfileFormStillFindsThePlayersClubhall) {
    ClubhallService::MakeChatService = ChatClientService::Factory(Key);
    Player leader = NewPlayer("dina");
    Player member = NewPlayer("karim");
    Player loner = NewPlayer("tala");
    const int32_t id = NewClubhall("Vines", leader, {member});
    struct Case {
        const char* name;
        const Player* player;
        bool inClubhall;
    };
    for (const Case& c : {Case{"karim", &member, true}, Case{"tala", &loner, false}}) {
        SCOPED_TRACE(c.name);
        // The last argument keeps the legacy profile converter in place, the one case where
        // ClubhallUser does not remove it.
        auto u = std::make_unique<ClubhallUser>(backend.backend->BaseUrl(), c.name, true);
        u->root->UseChatService("127.0.0.1", port);
        backend.backend->ClearRecordedRequests();
        // Signs in with id and token, with no password, as a client does that has stored them.
        auto task = u->root->AccountService()->QuickAuthenticate(c.player->id, c.player->token);
        ASSERT_TRUE(FramesUntil([&] { return task->isFinished; }));
        ASSERT_TRUE(task->isSuccessful) << task->error;
        // Shows that the profile was really read, so the Clubhall found below was not simply
        // skipped over.
        EXPECT_EQ(Last("GET", "api/trix/trixprofile/" + std::to_string(c.player->id) + "/").method, "GET");
        if (c.inClubhall) {
            ASSERT_TRUE(FramesUntil([&] { return u->service->IsClubhallChatOnline(); }));
            EXPECT_EQ(u->service->ClubhallChatChannel()->chatID(), id);
            auto current = u->service->currentClubhall();
            ASSERT_TRUE(current && current->members);
            EXPECT_EQ(current->id, id);
            EXPECT_EQ(current->members->size(), 2u);
            // Once (a members event may come first: the shared cache may hold an older list).
            Lines statuses;
            // Keeps the lines that begin with "status "; rfind with position 0 matches at the
            // start and nowhere else.
            for (const std::string& e : u->events)
                if (e.rfind("status ", 0) == 0) statuses.push_back(e);
            // Exactly one status line: finding the Clubhall by this path must not announce it
            // twice.
            EXPECT_EQ(statuses, (Lines{"status " + std::to_string(id)}));
        } else {
            ASSERT_TRUE(FramesUntil([&] { return u->service->IsGeneralChatOnline(); }));
            // Gives a wrong Clubhall event time to show up before the list is checked to be empty.
            Frames(10);
            EXPECT_FALSE(u->service->isInClubhall());
            EXPECT_TRUE(u->events.empty());
        }
    }
}

// Two players of ours, each on a service-level client in this process, chat in their Clubhall's
// channel through the Clubhall service, as the Clubhall screens reach it: ids in order on both
// sides, a reconnect catches up without a duplicate, and a members notice reloads the members.
TEST_F(ClubhallServiceTest, TwoMembersChatInTheirClubhallChannelThroughTheService) {
    ClubhallService::MakeChatService = ChatClientService::Factory(Key);
    Player leader = NewPlayer("rana");
    Player member = NewPlayer("samir");
    const int32_t id = NewClubhall("Palms", leader, {member});
    auto l = std::make_unique<ClubhallUser>(backend.backend->BaseUrl(), "rana");
    auto m = std::make_unique<ClubhallUser>(backend.backend->BaseUrl(), "samir");
    l->root->UseChatService("127.0.0.1", port);
    m->root->UseChatService("127.0.0.1", port);
    auto lt = l->LogIn();
    auto mt = m->LogIn();
    auto inChat = [](ClubhallUser& u) { return u.service->IsClubhallChatOnline(); };
    ASSERT_TRUE(FramesUntil([&] { return inChat(*l) && inChat(*m); }));
    // A message sent before both are peers on the server could miss one of them as a live message.
    ASSERT_TRUE(FramesUntil([&] { return server->GetClubhallScope(id).Peers().size() == 2; }));
    // These references are used again after the reconnect, so the test also relies on the service
    // keeping its channel object across it.
    IClubhallChannel& lc = *l->service->ClubhallChatChannel();
    IClubhallChannel& mc = *m->service->ClubhallChatChannel();
    EXPECT_EQ(lc.chatID(), id);
    std::vector<ChatMessage> atLeader, atMember;
    // Declared after the lists they fill, so the subscriptions are released before the lists at
    // the end.
    ScopedSubscription ls =
        lc.OnChatMessageReceived().Add([&](const ChatMessage& x) { atLeader.push_back(x); });
    ScopedSubscription ms =
        mc.OnChatMessageReceived().Add([&](const ChatMessage& x) { atMember.push_back(x); });

    lc.SendChatMessage("marhaba");
    // The sender gets its own message back from the server too, so both lists grow. Waiting here
    // also fixes the order: the second message is sent when the first has its id.
    ASSERT_TRUE(FramesUntil([&] { return atLeader.size() == 1 && atMember.size() == 1; }));
    mc.SendChatMessage("ahlan wa sahlan");
    ASSERT_TRUE(FramesUntil([&] { return atLeader.size() == 2 && atMember.size() == 2; }));
    for (const auto* seen : {&atLeader, &atMember}) {
        EXPECT_EQ((*seen)[0].id, 1);
        EXPECT_EQ((*seen)[0].senderUserID, leader.id);
        EXPECT_EQ((*seen)[0].messageText, "marhaba");
        EXPECT_EQ((*seen)[1].id, 2);
        EXPECT_EQ((*seen)[1].senderUserID, member.id);
    }

    // The leader's members notice reloads the member's list of the Clubhall's members.
    m->events.clear();
    lc.SendMembersChanged(MemberChangeType::AllMembers);
    ASSERT_TRUE(FramesUntil([&] {
        return std::find(m->events.begin(), m->events.end(), "members " + std::to_string(id)) !=
               m->events.end();
    }));

    // The member goes away and comes back: the history holds each message once.
    ASSERT_TRUE(mc.history() && mc.history()->Save(id));
    m->service->chatService()->SetConnected(false);
    // Once the server has dropped the member, the next message can reach it through the history
    // alone.
    ASSERT_TRUE(FramesUntil([&] { return server->GetClubhallScope(id).Peers().size() == 1; }));
    lc.SendChatMessage("while you were away");
    ASSERT_TRUE(FramesUntil([&] { return atLeader.size() == 3; }));
    m->service->chatService()->SetConnected(true);
    // Reads the history anew on each call, and gives an empty list while there is none.
    auto historyIDs = [&] {
        std::vector<int32_t> ids;
        if (const ChatHistory* h = mc.history())
            for (const auto& x : h->messages) ids.push_back(x.id);
        return ids;
    };
    // At least 3, not exactly 3: with a duplicate the wait still ends, and the comparison below
    // reports it.
    ASSERT_TRUE(FramesUntil([&] { return inChat(*m) && historyIDs().size() >= 3; }));
    // Time for a late second copy to arrive before the ids are compared.
    Frames(30);
    EXPECT_EQ(historyIDs(), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace oudiro::chattest

namespace oudiro {
namespace {

TEST(ClubhallMessageText, PublicTextsStandAsWrittenAndARoleChangeNeedsItsRolesInTheTable) {
    // The text lookup reads this static table, so the test fills it by hand and needs no backend.
    ClubhallRole::AllRoles = std::make_shared<std::vector<ClubhallRole>>();
    ClubhallRole member;
    // The url ends in 3, the number used as old_role below. No entry ends in 9.
    member.url = "https://backend.test/api/trix/clubhallrole/3/";
    member.nameEN = "Member";
    ClubhallRole::AllRoles->push_back(member);
    ClubhallMessage text;
    text.type = ClubhallMessageType::PublicMessage;
    text.messageText = "Game tonight at nine";
    EXPECT_EQ(text.GetGeneratedMessageText(), "Game tonight at nine");
    ClubhallMessage changed;
    changed.type = ClubhallMessageType::MemberRoleChanged;
    changed.messageText = "fallback";
    EXPECT_EQ(changed.GetGeneratedMessageText(), "fallback");  // no actions object
    changed.messageActions = CloudJson{{"old_role", 3}, {"new_role", 9}};
    // The old role can be found and the new one cannot, and that one gap is enough to throw; the
    // fallback text is not used here.
    EXPECT_THROW(changed.GetGeneratedMessageText(), std::runtime_error);
    // The table is shared by the whole process, so it is emptied for the tests that follow.
    ClubhallRole::AllRoles.reset();
}

}  // namespace
}  // namespace oudiro

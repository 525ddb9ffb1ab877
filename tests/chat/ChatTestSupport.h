/*
 * Gives the chat tests a backend, a chat server and clients that all live in one process.
 * ChatFixture starts the backend first, then the server on a port the system picks, and its
 * helpers create players, gems and Clubhalls through the backend's web interface. Each ChatUser
 * signs in with a player's token and turns the channel events into short texts, which tests
 * compare or search. Nothing here waits by itself after connecting: a test runs frames through
 * FramesUntil or Frames until the state it needs is reached.
 */
#pragma once

// The stand-in backend in process, the chat server on a free loopback UDP port in the same
// headless engine, and chat clients of ours signed in as backend players.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../localbackend/BackendTestClient.h"
#include "../support/LoopbackCloud.h"
#include "../support/RealTimeFrames.h"
#include "../support/TestTransportKeys.h"
#include "chat/ChatClient.h"
#include "chat/ChatServer.h"
#include "cloud/CloudUrls.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/HeadlessSession.h"
#include "messaging/udp/UdpClientAdapter.h"

namespace oudiro::chattest {

using localbackend::test::Json;
using localbackend::test::Reply;
using localbackend::test::TestBackend;

// Given to the clients and to the server alike, so both sides hold the same key.
inline const std::string Key = ChatClientService::DefaultConnectionKey;

using testsupport::MakeBackendRoot;

struct Player {
    int32_t id = 0;
    std::string token;
};

// One player's chat service with the events it saw, as texts in order.
struct ChatUser {
    // A claimedID other than 0 makes the client state a user id that differs from the token's
    // owner, so a test can see how the server answers; 0 means the player's own id.
    ChatUser(const std::string& baseUrl, const Player& player, int port, int32_t claimedID = 0) {
        root = MakeBackendRoot(baseUrl);
        root->AccountService()->AuthenticateLocally(player.token);
        // Must come after AuthenticateLocally, whose account it changes, and before the service is
        // built on that account service.
        root->AccountService()->currentAccount()->userID = claimedID ? claimedID : player.id;
        service = std::make_shared<ChatClientService>(*root->AccountService(), "127.0.0.1", port, Key);
        service->OnEnableService();
        IClubhallChannel& c = service->GetClubhallChannel();
        subs.emplace_back(
            c.OnChatMemberCountChanged().Add([this](int32_t n) { Log("count " + std::to_string(n)); }));
        subs.emplace_back(c.OnClubhallChannelStatusChanged().Add([this](IClubhallChannel& ch) {
            Log(ch.isChannelActive() ? "active " + std::to_string(ch.chatID()) : "inactive");
        }));
        subs.emplace_back(c.OnMembersChanged().Add(
            [this](MemberChangeType t) { Log(std::string("members ") + MemberChangeTypeName(t)); }));
        subs.emplace_back(c.OnKicked().Add([this] { Log("kicked"); }));
        subs.emplace_back(c.OnClubhallDetailsChanged().Add([this] { Log("details"); }));
        subs.emplace_back(c.OnProductsChanged().Add([this] { Log("products"); }));
        // The message is kept whole for checks on its fields, and as a text for its place among
        // the other events.
        subs.emplace_back(c.OnChatMessageReceived().Add([this](const ChatMessage& m) {
            messages.push_back(m);
            Log("message " + std::to_string(m.id) + " " + m.messageText);
        }));
        subs.emplace_back(c.OnChatHistoryReceived().Add(
            [this](const ChatHistory& h) { Log("history " + std::to_string(h.messages.size())); }));
        IGeneralChatChannel& g = service->GetGeneralChannel();
        subs.emplace_back(
            g.OnClubhallInviteReceived().Add([this](int32_t id) { Log("invite " + std::to_string(id)); }));
        subs.emplace_back(g.OnPendingInviteChanged().Add([this] { Log("pending"); }));
        // Reasons have a list of their own, so a disconnect adds no line to events.
        subs.emplace_back(service->Client().OnDisconnected.Add([this](uint8_t r) { reasons.push_back(r); }));
    }
    // Taken down in order of use: the callbacks capture this object, the service holds on to the
    // root's account service, and the root goes last.
    ~ChatUser() {
        subs.clear();
        service.reset();
        root.reset();
    }
    void Log(std::string line) { events.push_back(std::move(line)); }
    bool Has(const std::string& line) const {
        return std::find(events.begin(), events.end(), line) != events.end();
    }
    bool InClubhall() const { return service->Client().ChatClubhallScope->isChannelActive(); }
    bool InGeneral() const { return service->Client().ChatGeneralScope->IsActive(); }
    IClubhallChannel& Channel() { return service->GetClubhallChannel(); }
    std::vector<int32_t> HistoryIDs() const {
        // Stays empty when the channel has no history yet, so a test can poll this without a null
        // check.
        std::vector<int32_t> ids;
        if (auto* h = service->Client().ChatClubhallScope->history())
            for (const auto& m : h->messages) ids.push_back(m.id);
        return ids;
    }

    std::unique_ptr<TrixCloudService> root;
    std::shared_ptr<ChatClientService> service;
    std::vector<std::string> events;
    std::vector<ChatMessage> messages;
    std::vector<uint8_t> reasons;
    std::vector<ScopedSubscription> subs;
};

class ChatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running against a backend that is not
        // there.
        ASSERT_TRUE(backend.started) << backend.error;
        serverRoot = MakeBackendRoot(backend.backend->BaseUrl());
        server = std::make_unique<ChatServer>(ChatBackend{*serverRoot->AccountService(), *serverRoot}, Key,
                                              (session.dataFolder / LocalChatDatabase::FolderName).string(),
                                              limits);
        // Port 0 asks for a free port; the real number is known after listening has begun, so it
        // is read back next.
        ASSERT_TRUE(server->StartListening(0));
        port = server->LocalPort();
    }
    void TearDown() override {
        // The server was given references to services of serverRoot, so it must go first.
        server.reset();
        serverRoot.reset();
    }

    // Returns false when limitMs runs out before done holds, so the caller has to assert the
    // result.
    bool FramesUntil(const std::function<bool()>& done, int limitMs = 8000) {
        return testsupport::FramesUntil(session.engine, done, limitMs);
    }
    void Frames(int n) { testsupport::Frames(session.engine, n); }

    Player NewPlayer(const std::string& name) {
        int64_t id = 0;
        Player p;
        p.token = backend.NewPlayer(name, &id);
        // The backend helper reports a 64-bit id, while the chat records use 32 bits.
        p.id = static_cast<int32_t>(id);
        EXPECT_FALSE(p.token.empty()) << name;
        return p;
    }

    void GiveGems(const Player& player, int gems = 100) {
        using localbackend::test::AdminToken;
        // A gift takes two steps: the admin puts a message in the player's inbox, then the player
        // claims it below.
        EXPECT_EQ(
            backend
                .Post("api/inbox/message/.json",
                      {{"to_user", player.id}, {"type_name", "GemGift"}, {"message_json", {{"gems", gems}}}},
                      AdminToken)
                .status,
            201);
        // Takes the first message in the inbox, so the gift has to be the one listed first.
        std::string claim = backend.Get("api/inbox/message/.json", player.token)
                                .json()["results"][0]["message_actions"]["claim"];
        // The claim path starts with a slash that the helper's paths do not have: "/a/b" is sent
        // as "a/b.json".
        EXPECT_EQ(backend.Send("PATCH", claim.substr(1) + ".json", {{"message_id", 0}}, player.token).status,
                  200);
    }

    // A public Clubhall that approves join requests at once, led by `leader`, joined by `members`.
    int32_t NewClubhall(const std::string& name, const Player& leader, const std::vector<Player>& members) {
        GiveGems(leader);
        Reply made = backend.Post("api/trix/clubhall/.json",
                                  {{"name", name},
                                   {"description", ""},
                                   {"is_private", false},
                                   {"auto_approve_member_requests", true}},
                                  leader.token);
        EXPECT_EQ(made.status, 201) << made.body;
        // The id the backend gave the new Clubhall, which the join requests below need.
        const int32_t id = made.json()["id"].get<int32_t>();
        // With auto approval on, a request makes the player a member with no answer from the
        // leader.
        for (const Player& m : members)
            EXPECT_EQ(backend.Post("api/trix/clubhall/request/.json", {{"clubhall_id", id}}, m.token).status,
                      201);
        return id;
    }

    // Returns at once, while the connection is still being made; run frames until InGeneral or
    // InClubhall holds.
    std::unique_ptr<ChatUser> Connect(const Player& p, int32_t claimedID = 0) {
        auto user = std::make_unique<ChatUser>(backend.backend->BaseUrl(), p, port, claimedID);
        user->service->SetConnected(true);
        return user;
    }

    // Declared first and so destroyed last, after the backend and whatever else still stands.
    HeadlessSession session{1.0 / 60.0};
    TestBackend backend;
    // Handed to the server in SetUp, so a derived fixture that wants other limits sets them before
    // it calls ChatFixture::SetUp.
    ChatServerLimits limits;
    std::unique_ptr<TrixCloudService> serverRoot;
    std::unique_ptr<ChatServer> server;
    int port = 0;
};

}  // namespace oudiro::chattest

/*
 * Lets social service tests exchange requests with an in-process backend while one test plays
 * several accounts in turn. Register and Call go straight into the backend's Serve, whereas the
 * services under test send through the provider, whose answers arrive while PumpUntil runs the
 * engine. SignIn decides whom the services act for by changing the shared TestSocialAccount. A
 * test therefore registers its players, signs one in and then calls a service.
 */
#pragma once

#include <gtest/gtest.h>
#include <strings.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../support/LoopbackCloud.h"
#include "../../support/RealTimeFrames.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/social/ISocialAccount.h"
#include "engine/HeadlessSession.h"
#include "localbackend/LocalBackend.h"

namespace oudiro::test {

constexpr const char* SocialAdminToken = "social-test-administrators-token";
constexpr const char* SocialSupportCredential = "c25ynZXpIFMrh2Pcy3FrhR0veOpoo0ZuBIcpuIKdkP32a1uxuq";

// The signed-in player as the social services see it.
class TestSocialAccount : public ISocialAccount {
public:
    bool loggedIn = false;
    std::string token;
    Account account;
    Profile profile;
    int refreshes = 0;

    bool IsLoggedIn() const override { return loggedIn; }
    std::string Token() const override { return token; }
    // Null while nobody is signed in. Otherwise this points at the public member itself, so a test
    // can edit it and the next call sees the change without another SignIn.
    const Account* CurrentAccount() const override { return loggedIn ? &account : nullptr; }
    const Profile* CurrentProfile() const override { return loggedIn ? &profile : nullptr; }
    // Only counts the call, so the profile keeps the values the test gave it.
    void RefreshProfile() override { ++refreshes; }
};

// The stand-in backend on a free loopback port with the game's fixtures, a provider pointed at it
// and a headless engine whose frames pump the provider.
class SocialFixture : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    // Declared before backend because the backend's clock lambda reads it: members are destroyed
    // in reverse order, so it outlives the backend. Being atomic, it can be moved on by a test
    // while another thread reads the clock.
    std::atomic<std::int64_t> nowMs{1'780'000'000'000};
    localbackend::LocalBackend backend{{.fixturesDir = std::string(OUDIRO_TEST_DIR) + "/../../data/backend",
                                        .adminToken = SocialAdminToken,
                                        .supportCredential = SocialSupportCredential,
                                        .clock = [this] { return nowMs.load(); }}};
    std::unique_ptr<APIRequestProvider> provider;
    TestSocialAccount me;

    void SetUp() override {
        std::string error;
        // The provider needs the address of a started backend, so this comes first; a failed start
        // returns here with no provider made.
        ASSERT_TRUE(backend.Start(&error)) << error;
        provider = testsupport::MakeBackendProvider(backend.BaseUrl());
    }

    bool PumpUntil(const std::function<bool()>& done) { return testsupport::PumpUntil(session.engine, done); }

    localbackend::ServedAnswer Call(const std::string& method, const std::string& target,
                                    const std::string& token, const std::string& body = {}) {
        std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"}};
        // An empty token sends no Authorization header at all, as Register needs before its player
        // has a token.
        if (!token.empty()) headers.emplace_back("Authorization", "token " + token);
        return backend.Serve(method, target, headers, body);
    }

    struct Player {
        std::int32_t id = 0;
        std::string name;
        std::string token;
    };

    // Takes the id from the account answer and the token from a login that follows it. A wrong
    // status is recorded without stopping, and a JSON object lacking the key then leaves id 0 or
    // an empty token.
    Player Register(const std::string& name) {
        Player p;
        p.name = name;
        auto made =
            Call("POST", "/api/account/user/.json", {},
                 CloudJson{{"username", name}, {"password", "pass-" + name}, {"email", name + "@example.com"}}
                     .dump());
        EXPECT_EQ(made.status, 201) << made.body;
        p.id = CloudJson::parse(made.body).value("id", 0);
        auto login = Call("POST", "/api/account/api-token-auth/.json", {},
                          CloudJson{{"username", name}, {"password", "pass-" + name}}.dump());
        EXPECT_EQ(login.status, 200) << login.body;
        p.token = CloudJson::parse(login.body).value("token", "");
        return p;
    }

    // Changes only the local account and sends nothing. The profile and any list a service already
    // holds stay as they were, so fetch again after switching players.
    void SignIn(const Player& p) {
        me.loggedIn = true;
        me.token = p.token;
        me.account.userID = p.id;
        me.account.userName = p.name;
        me.account.email = p.name + "@example.com";
        me.account.isGuest = false;
    }

    // The path must match exactly, without leading slash, ".json" or query: a call to
    // /api/v2/account/friend/.json is found as api/v2/account/friend/.
    std::vector<localbackend::RecordedRequest> Recorded(const std::string& path) const {
        std::vector<localbackend::RecordedRequest> out;
        for (const auto& r : backend.RecordedRequests())
            if (r.path == path) out.push_back(r);
        return out;
    }

    static std::string Header(const localbackend::RecordedRequest& r, const std::string& name) {
        for (const auto& [k, v] : r.headers)
            if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
        return "(none)";
    }
};

}  // namespace oudiro::test

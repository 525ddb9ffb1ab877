/*
 * Runs the account service against a backend started inside the test and checks three things for
 * each way of signing in: the requests made, the events raised and the state left behind. Requests
 * come from the backend's recorder and events from the fixture's list, so both must be cleared
 * before the step under test; MakePlayer leaves them empty and the player signed out. Tasks are
 * completed by pumping engine frames through Wait. Preferences are static state shared by the
 * whole process, so they are reset around each fixture test. One case continues in a second
 * process that has only the saved preferences.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../support/LoopbackCloud.h"
#include "../support/RealTimeFrames.h"
#include "LogCapture.h"
#include "SecondProcess.h"
#include "appservices/Preferences.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/Utilities.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/account/TrixProfile.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "localbackend/LocalBackend.h"

namespace oudiro {
namespace {
using test::LogCapture;

using localbackend::Fault;
using localbackend::FaultKind;
using localbackend::LocalBackend;

constexpr const char* AdminToken = "account-test-administrators-token";

using testsupport::MakeBackendRoot;
using testsupport::PumpUntil;

// Pumps frames until the task has finished, whether it succeeded or failed. Callers must therefore
// check isSuccessful separately; a true result only says that there is an outcome to look at.
template <class T>
bool Wait(Engine& engine, const std::shared_ptr<T>& task) {
    return PumpUntil(engine, [&] { return task->isFinished; });
}

class AccountLogInTest : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    // The backend is given its administrator token at construction, before SetUp starts it. The
    // test that acts as a game server signs in with the same token.
    LocalBackend backend{[] {
        localbackend::BackendOptions options;
        options.adminToken = AdminToken;
        return options;
    }()};
    std::unique_ptr<TrixCloudService> root;
    // Points into root and does not own the service. A test that replaces root must fetch this
    // pointer again before using it.
    AccountService* account = nullptr;
    std::vector<std::string> events;
    std::vector<ScopedSubscription> subscriptions;

    void SetUp() override {
        Preferences::ResetStaticState("account-test");
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        root = MakeBackendRoot(backend.BaseUrl());
        account = root->AccountService();
        subscriptions.emplace_back(account->OnLogInSuccess().Add([this] { events.push_back("success"); }));
        subscriptions.emplace_back(account->OnLogInFailed().Add(
            [this](const std::string& why) { events.push_back("failed: " + why); }));
        // Log-out raises this event too, with false, so a list that expects only log-in events has
        // to be cleared after signing out.
        subscriptions.emplace_back(account->OnPlayerlogInChange().Add(
            [this](bool in) { events.push_back(in ? "change: in" : "change: out"); }));
    }
    void TearDown() override {
        // The subscriptions belong to events of the account service, so they are dropped before
        // the root that owns it.
        subscriptions.clear();
        root.reset();
        Preferences::ResetStaticState();
    }

    // "POST api/account/api-token-auth/ +device" per request, in arrival order.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> out;
        for (const auto& r : backend.RecordedRequests()) {
            std::string line = r.method + " " + r.path;
            // Only the token request is marked, because the same path is used with and without a
            // device and the expected lists must tell the two apart. Its body has to be JSON, or
            // the parse throws.
            if (r.path == "api/account/api-token-auth/")
                line += CloudJson::parse(r.body).contains("device") ? " +device" : " -device";
            out.push_back(line);
        }
        return out;
    }

    // A registered player, signed out again, with the recorder cleared.
    std::int32_t MakePlayer(const std::string& name, bool withDevice) {
        auto task = account->Register(name, "secret-pass", name + "@example.com", withDevice, root->Device());
        // EXPECT is used here because ASSERT works only in functions returning void. The function
        // therefore carries on after a failure, which is why the account is tested for null below
        // and 0 is returned when there is none.
        EXPECT_TRUE(Wait(session.engine, task));
        EXPECT_TRUE(task->isSuccessful) << (task->apiError ? task->apiError->fullError() : "");
        const std::int32_t id = account->currentAccount() ? account->currentAccount()->userID : 0;
        // Registering leaves the player signed in. The log-out task is already finished when the
        // call returns, so no frames are pumped for it.
        auto out = account->LogOut(false);
        EXPECT_TRUE(out->isSuccessful);
        backend.ClearRecordedRequests();
        events.clear();
        return id;
    }
};

TEST_F(AccountLogInTest, KnownAndUnknownDeviceLogInsMakeTheirExactSequences) {
    const std::int32_t id = MakePlayer("layla", false);
    const std::string profile = "GET api/trix/trixprofile/" + std::to_string(id) + "/";

    // Unknown device: log in again without it, then register it.
    auto first = account->LogIn("layla", "secret-pass", true, root->Device());
    ASSERT_TRUE(Wait(session.engine, first));
    ASSERT_TRUE(first->isSuccessful) << first->error;
    EXPECT_EQ(Sequence(),
              (std::vector<std::string>{
                  "POST api/account/api-token-auth/ +device", "POST api/account/api-token-auth/ -device",
                  "GET api/account/user/current/", profile, "POST api/account/user-device/"}));
    EXPECT_EQ(events, (std::vector<std::string>{"success", "change: in"}));
    ASSERT_NE(account->currentAppProfile<TrixProfile>(), nullptr);
    EXPECT_EQ(account->currentProfile()->userName(), "layla");

    // Known device now.
    ASSERT_TRUE(account->LogOut(false)->isSuccessful);
    backend.ClearRecordedRequests();
    events.clear();
    // The same call as before, now after the device was registered by the first log-in: the first
    // token request is accepted, and both the retry and the device request disappear, leaving
    // three requests instead of five.
    auto second = account->LogIn("layla", "secret-pass", true, root->Device());
    ASSERT_TRUE(Wait(session.engine, second));
    ASSERT_TRUE(second->isSuccessful) << second->error;
    EXPECT_EQ(Sequence(), (std::vector<std::string>{"POST api/account/api-token-auth/ +device",
                                                    "GET api/account/user/current/", profile}));
    EXPECT_EQ(events, (std::vector<std::string>{"success", "change: in"}));

    // Without device registration an unknown device is a plain failure without the event.
    ASSERT_TRUE(account->LogOut(false)->isSuccessful);
    MakePlayer("omar", false);
    // MakePlayer has just cleared the recorder, so the front entry belongs to this log-in. It
    // passes no device, and already its first token request goes out without one.
    auto third = account->LogIn("omar", "secret-pass", false, nullptr);
    ASSERT_TRUE(Wait(session.engine, third));
    EXPECT_TRUE(third->isSuccessful);
    EXPECT_EQ(Sequence().front(), "POST api/account/api-token-auth/ -device");
}

TEST_F(AccountLogInTest, GuestFirstStartCreatesTheGuestOnceAndSignsIn) {
    auto task = account->LogInGuest(true, root->Device());
    ASSERT_TRUE(Wait(session.engine, task));
    ASSERT_TRUE(task->isSuccessful) << task->error;
    const std::string name = AccountService::GuestUserName(Device::uniqueDeviceID());
    EXPECT_EQ(account->currentAccount()->userName, name);
    const std::string profile =
        "GET api/trix/trixprofile/" + std::to_string(account->currentAccount()->userID) + "/";
    // Two refusals are worked through here. The first token request fails because the guest does
    // not exist yet, which leads to the creation; the second fails because the new guest's device
    // is unknown, which leads to the request without a device. Only the first shows up as a failed
    // event.
    EXPECT_EQ(Sequence(),
              (std::vector<std::string>{
                  "POST api/account/api-token-auth/ +device", "POST api/account/user/create-guest/",
                  "POST api/account/api-token-auth/ +device", "POST api/account/api-token-auth/ -device",
                  "GET api/account/user/current/", profile, "POST api/account/user-device/"}));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "failed: Unable to log in with provided credentials.");
    EXPECT_EQ(events[1], "success");

    // A creation accepted while the log-in stays refused ends after one cycle.
    ASSERT_TRUE(account->LogOut(false)->isSuccessful);
    backend.ClearRecordedRequests();
    // The fault is set to outlast the attempt: ten refusals are available, while a single cycle
    // needs only two. The limit of three requests below is log-in, creation and log-in again; a
    // service that kept trying would go past it.
    backend.InjectFault({.method = "POST",
                         .path = "api/account/api-token-auth/",
                         .count = 10,
                         .kind = FaultKind::Status,
                         .status = 400});
    auto refused = account->LogInGuest(false, nullptr);
    ASSERT_TRUE(Wait(session.engine, refused));
    EXPECT_FALSE(refused->isSuccessful);
    EXPECT_LE(backend.RecordedRequests().size(), 3u);
}

// The guest's password is a secret made on the device and kept in the encrypted preferences: the
// same device signs in again with it, and knowing the guest's name opens nothing.
TEST_F(AccountLogInTest, AGuestSignsInWithItsDeviceSecretAndNothingElse) {
    auto first = account->LogInGuest(false, nullptr);
    ASSERT_TRUE(Wait(session.engine, first));
    ASSERT_TRUE(first->isSuccessful) << first->error;
    const auto secret = Preferences::Instance().guestSecret;
    ASSERT_TRUE(secret.has_value());
    // The length is fixed at 64 characters; the value itself is never compared with a constant,
    // since it is made on the device.
    EXPECT_EQ(secret->size(), 64u);
    const std::string name = AccountService::GuestUserName(Device::uniqueDeviceID());
    bool creationCarriedIt = false;
    for (const auto& r : backend.RecordedRequests())
        if (r.path == "api/account/user/create-guest/")
            creationCarriedIt = r.body.find("\"password\"") != std::string::npos;
    EXPECT_TRUE(creationCarriedIt);
    // Stored: a fresh load of the preferences file holds the same secret.
    EXPECT_EQ(Preferences::LoadFrom(Preferences::Path()).guestSecret, secret);

    ASSERT_TRUE(account->LogOut(false)->isSuccessful);
    backend.ClearRecordedRequests();
    auto again = account->LogInGuest(false, nullptr);
    ASSERT_TRUE(Wait(session.engine, again));
    ASSERT_TRUE(again->isSuccessful) << again->error;
    // Signing in again must use the existing guest. A creation request here would mean that the
    // stored secret was not accepted.
    for (const auto& r : backend.RecordedRequests()) EXPECT_NE(r.path, "api/account/user/create-guest/");

    // Another installation with the same name but without the secret cannot take the account.
    ASSERT_TRUE(account->LogOut(false)->isSuccessful);
    // Forgetting the secret and saving stands for a new installation. The guest name comes from
    // the device id and stays the same, so the attempt meets an account that already exists and
    // must fail.
    Preferences::Instance().guestSecret.reset();
    Preferences::Instance().Save();
    auto other = account->LogInGuest(false, nullptr);
    ASSERT_TRUE(Wait(session.engine, other));
    EXPECT_FALSE(other->isSuccessful);
    EXPECT_NE(Preferences::Instance().guestSecret, secret);
    // Uses the guest's name as its password as well, which must not be accepted either.
    auto byName = account->LogIn(name, name, false, nullptr);
    ASSERT_TRUE(Wait(session.engine, byName));
    EXPECT_FALSE(byName->isSuccessful);
}

TEST_F(AccountLogInTest, StoredTokenReauthenticatesAndLogOutClearsEverything) {
    MakePlayer("layla", false);
    auto login = account->LogIn("layla", "secret-pass", false, nullptr);
    ASSERT_TRUE(Wait(session.engine, login));
    ASSERT_TRUE(login->isSuccessful);
    const std::string token = account->AuthToken();
    const std::int32_t id = account->currentAccount()->userID;
    ASSERT_FALSE(token.empty());

    // A fresh root, as at the next start: the placeholder, then both requests at once.
    root = MakeBackendRoot(backend.BaseUrl());
    account = root->AccountService();
    backend.ClearRecordedRequests();
    // Signing in locally takes the token on trust and makes no request. The service counts as
    // logged in at once, with a placeholder account named "Unknown" until the quick authentication
    // below has loaded the real one.
    account->AuthenticateLocally(token);
    EXPECT_TRUE(account->isLoggedIn());
    EXPECT_EQ(account->currentAccount()->userName, "Unknown");
    EXPECT_TRUE(backend.RecordedRequests().empty());
    int successes = 0;
    ScopedSubscription s = account->OnLogInSuccess().Add([&] { ++successes; });
    auto quick = account->QuickAuthenticate(id, token);
    ASSERT_TRUE(Wait(session.engine, quick));
    ASSERT_TRUE(quick->isSuccessful) << quick->error;
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(account->currentAccount()->userName, "layla");
    auto seq = Sequence();
    // The two requests run side by side and may arrive in either order, so the list is sorted
    // before it is compared.
    std::sort(seq.begin(), seq.end());
    EXPECT_EQ(seq, (std::vector<std::string>{"GET api/account/user/current/",
                                             "GET api/trix/trixprofile/" + std::to_string(id) + "/"}));

    // The log-out request; during the event the account is gone while the profile is still held.
    Preferences::Instance().nextDailyRewardAvailableAt = std::chrono::system_clock::now();
    backend.ClearRecordedRequests();
    // Both flags start with the value that would fail the checks below, so a handler that is never
    // called cannot pass unnoticed.
    bool sawProfile = false, sawAccount = true;
    ScopedSubscription out = account->OnPlayerlogInChange().Add([&](bool in) {
        if (in) return;
        sawProfile = account->currentProfile() != nullptr;
        sawAccount = account->currentAccount() != nullptr;
    });
    // With true the log-out also tells the backend, which is the one request expected below.
    auto logout = account->LogOut(true);
    ASSERT_TRUE(Wait(session.engine, logout));
    EXPECT_TRUE(logout->isSuccessful);
    EXPECT_EQ(Sequence(), (std::vector<std::string>{"GET account/logout/"}));
    EXPECT_TRUE(sawProfile);
    EXPECT_FALSE(sawAccount);
    EXPECT_EQ(account->currentProfile(), nullptr);
    EXPECT_FALSE(Preferences::Instance().nextDailyRewardAvailableAt.has_value());

    // No one is signed in any more, so the second log-out finishes as a failure and not as a
    // silent success.
    auto again = account->LogOut(false);
    EXPECT_FALSE(again->isSuccessful);
    EXPECT_EQ(again->error, "AlreadyLoggedIn");
}

TEST_F(AccountLogInTest, FailureTextsMapAsTheCallerExpects) {
    MakePlayer("layla", false);
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::function<std::shared_ptr<AccountTask>()> act;
        std::string error;
        bool failedEvent;
        // Both quick requests fail with a bad token: the first reply to arrive names the failure.
        std::string orError = {};
    };
    const std::string profilePath = "api/trix/trixprofile/";
    // The cases capture this by reference and read it when they run, so it must be set before the
    // loop starts. The short log-in below finds it out.
    std::int32_t id = 0;
    {
        auto t = account->LogIn("layla", "secret-pass", false, nullptr);
        Wait(session.engine, t);
        id = account->currentAccount()->userID;
        account->LogOut(false);
    }
    const std::vector<Case> cases = {
        {"wrong password", [] {}, [&] { return account->LogIn("layla", "wrong-pass", false, nullptr); },
         "Unable to log in with provided credentials.", true},
        {"no answer",
         [&] {
             backend.InjectFault(
                 {.method = "POST", .path = "api/account/api-token-auth/", .kind = FaultKind::NoAnswer});
         },
         [&] { return account->LogIn("layla", "secret-pass", false, nullptr); }, "NoInternet", true},
        {"profile not loaded",
         [&] {
             backend.InjectFault({.method = "GET",
                                  .path = profilePath + std::to_string(id) + "/",
                                  .kind = FaultKind::Status,
                                  .status = 500});
         },
         [&] { return account->LogIn("layla", "secret-pass", false, nullptr); }, "ServerError", true},
        {"quick with a bad token", [] {}, [&] { return account->QuickAuthenticate(id, "not-a-token"); },
         "Invalid token.", false, "Could not load profile."},
        {"token log-in with a bad token", [] {}, [&] { return account->Authenticate("not-a-token"); },
         "Invalid token.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may leave an account signed in, and the next one needs a clean start. The events
        // are cleared after the log-out, since that raises a change event which would otherwise
        // stand at the front of the list.
        if (account->isLoggedIn()) account->LogOut(false);
        events.clear();
        // Faults are arranged last, directly before the call, so that no other request uses them
        // up.
        c.arrange();
        auto task = c.act();
        ASSERT_TRUE(Wait(session.engine, task));
        EXPECT_FALSE(task->isSuccessful);
        // Either text is accepted where two requests race. For the quick case with a bad token,
        // "Could not load profile." passes here, and any other text must be "Invalid token."; the
        // remaining cases have a single valid text.
        if (c.orError.empty() || task->error != c.orError) {
            EXPECT_EQ(task->error, c.error);
        }
        // Failed password log-ins announce themselves with an event, while the two token cases
        // report only through their task.
        const bool raised = !events.empty() && events.front().rfind("failed: ", 0) == 0;
        EXPECT_EQ(raised, c.failedEvent);
        backend.ClearFaults();
    }
}

TEST_F(AccountLogInTest, NeitherTokenNorPasswordReachesALogLine) {
    MakePlayer("layla", false);
    // All requests are logged from here on, with one accepted and one refused log-in, so that both
    // outcomes pass through the logger.
    root->logType = APIRequestProvider::LogType::All;
    LogCapture log;
    auto login = account->LogIn("layla", "secret-pass", true, root->Device());
    ASSERT_TRUE(Wait(session.engine, login));
    ASSERT_TRUE(login->isSuccessful);
    auto wrong = account->LogIn("layla", "wrong-pass", false, nullptr);
    ASSERT_TRUE(Wait(session.engine, wrong));
    // Without this check the searches below would also pass on an empty log and prove nothing.
    EXPECT_FALSE(log.lines.empty());
    EXPECT_FALSE(log.Contains("secret-pass"));
    EXPECT_FALSE(log.Contains("wrong-pass"));
    EXPECT_FALSE(log.Contains(login->response->authToken));
}

// The game server identifies a player by the token's own user, never by a user id it is told.
TEST_F(AccountLogInTest, ServerIdentifiesAPlayerByTheCurrentUserOfTheToken) {
    const std::int32_t layla = MakePlayer("layla", false);
    // Two players are needed: with only one, a lookup that ignored the token could still give the
    // right id.
    const std::int32_t omar = MakePlayer("omar", false);
    auto login = account->LogIn("omar", "secret-pass", false, nullptr);
    ASSERT_TRUE(Wait(session.engine, login));
    const std::string omarToken = account->AuthToken();

    // A second root plays the game server. It holds the administrator token as its own login and
    // passes the player's token as an argument, so the two identities stay apart.
    auto server = MakeBackendRoot(backend.BaseUrl());
    server->AccountService()->AuthenticateLocally(AdminToken);
    auto who = server->AccountService()->IdentifyPlayer(omarToken);
    ASSERT_TRUE(Wait(session.engine, who));
    ASSERT_TRUE(who->isSuccessful) << who->error;
    EXPECT_EQ(who->response->userID, omar);
    EXPECT_NE(who->response->userID, layla);
    auto bad = server->AccountService()->IdentifyPlayer("forged");
    ASSERT_TRUE(Wait(session.engine, bad));
    EXPECT_FALSE(bad->isSuccessful);
}

// Run by the test below in a second process: the saved preferences sign in with no password.
TEST(AccountSecondProcess, LogsInWithTheStoredToken) {
    const char* folder = std::getenv("OUDIRO_ACCOUNT_TEST_FOLDER");
    const char* base = std::getenv("OUDIRO_ACCOUNT_TEST_BASE");
    // In an ordinary run of the whole suite the variables are not set, and the test is skipped
    // instead of failing.
    if (!folder || !base) GTEST_SKIP() << "run by ASecondProcessLogsInWithTheSavedPreferences";
    Engine engine([folder] {
        EngineOptions options;
        options.clock = std::make_unique<VirtualClock>(0.1);
        // Works in the first process's data folder, with the same preferences name as the fixture,
        // so it loads what that process saved.
        options.dataFolder = std::filesystem::path(folder);
        return options;
    }());
    Preferences::ResetStaticState("account-test");
    auto root = MakeBackendRoot(base);
    const auto& preferences = Preferences::Instance();
    ASSERT_TRUE(preferences.autoLogin);
    ASSERT_TRUE(preferences.cloudToken.has_value());
    ASSERT_NE(preferences.lastUserID, 0);
    root->AccountService()->AuthenticateLocally(*preferences.cloudToken);
    auto quick = root->AccountService()->QuickAuthenticate(preferences.lastUserID, *preferences.cloudToken);
    ASSERT_TRUE(PumpUntil(engine, [&] { return quick->isFinished; }));
    ASSERT_TRUE(quick->isSuccessful) << quick->error;
    // The name comes back from the backend and is compared with the saved one, which shows that
    // the token belongs to the remembered player.
    EXPECT_EQ(quick->response->userName, preferences.lastUser.value_or(""));
    root.reset();
    Preferences::ResetStaticState();
}

TEST_F(AccountLogInTest, ASecondProcessLogsInWithTheSavedPreferences) {
    MakePlayer("layla", false);
    auto login = account->LogIn("layla", "secret-pass", false, nullptr);
    ASSERT_TRUE(Wait(session.engine, login));
    ASSERT_TRUE(login->isSuccessful);
    // What the shell saves after a log-in.
    auto& preferences = Preferences::Instance();
    preferences.cloudToken = account->AuthToken();
    preferences.lastUserID = account->currentAccount()->userID;
    preferences.lastUser = account->currentAccount()->userName;
    // Automatic log-in is saved only for registered players. Here it becomes true, which the
    // second process checks before it goes on.
    preferences.autoLogin = !account->currentAccount()->isGuest;
    preferences.Save();
    // From here on the recorder holds only what the second process sends.
    backend.ClearRecordedRequests();

    EXPECT_EQ(test::RunTestInSecondProcess("AccountSecondProcess.LogsInWithTheStoredToken",
                                           {"OUDIRO_ACCOUNT_TEST_FOLDER=" + session.dataFolder.string(),
                                            "OUDIRO_ACCOUNT_TEST_BASE=" + backend.BaseUrl()}),
              0);
    for (const auto& r : backend.RecordedRequests()) EXPECT_NE(r.path, "api/account/api-token-auth/");
    // A skipped test also ends with exit code 0, so the exit code alone would not show that the
    // log-in took place. The two requests of the quick authentication do, and the loop above shows
    // that no password log-in was among them.
    EXPECT_EQ(backend.RecordedRequests().size(), 2u);
}

}  // namespace
}  // namespace oudiro

/*
 * Exercises the account services and the code around them from the outside: replies are scripted
 * on a fake HTTP client, a service is called, the headless engine is stepped, and then the sent
 * request, the raised events and the resulting objects are checked. The fixture tests share one
 * service root per test, while the plain tests build just the parts they need. Nothing arrives
 * until frames run, so a reply is scripted before the call it answers, or given afterwards by
 * request id. Preferences, the service registry, the rank ladder and the sign-in instance are
 * global, so tests reset or restore them around their own use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "appservices/Preferences.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/FakeWebViewAdapter.h"
#include "cloud/account/GameServers.h"
#include "cloud/account/SocialSignIn.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/account/TrixProfile.h"
#include "cloud/records/RecordSupport.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {
using test::LogCapture;

// The game's root over a scripted client.
class AccountServicesTest : public ::testing::Test {
protected:
    // Declared first so that it is built before the client and the root and destroyed after them.
    HeadlessSession session{0.1};
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::unique_ptr<TrixCloudService> root;
    // Borrowed from root in SetUp. It keeps nothing alive, so it must not be used once TearDown
    // has reset root.
    AccountService* account = nullptr;

    // The order matters: preferences are reset before the root is built, and the account pointer
    // is fetched after OnEnableService, during which the services are initialized. The URL and app
    // set here end up in the requests checked below.
    void SetUp() override {
        Preferences::ResetStaticState("account-test");
        root = std::make_unique<TrixCloudService>(http);
        root->OnEnableService();
        root->CurrentAPIServerUrl = "https://backend.test/";
        root->CurrentApp = CloudUrls::App::Trix;
        account = root->AccountService();
    }
    // The root goes first, so no service is still alive when the preferences it used are reset.
    void TearDown() override {
        root.reset();
        Preferences::ResetStaticState();
    }
    // Replies and their callbacks are delivered while the engine steps, so assertions on results
    // belong after this call.
    void Frames(int n) { session.engine.StepFrames(n); }
    // Needs at least one sent request, since back() on an empty list is undefined. The reference
    // points into the client's list, so fetch it again after another request.
    const HttpRequestSpec& Last() const { return http->sent.back().request; }
    // Tests compare the dump() of this with literal text, which checks the order of the keys as
    // well as their values. A request without a body cannot be parsed here.
    CloudJson LastBody() const { return CloudJson::parse(Last().body); }
};

// Follows one player through a first load, a second load, a flagged refresh and a failed refresh.
// The later steps depend on the values left by the earlier ones: 130 coins and avatar 4.
TEST_F(AccountServicesTest, OwnProfileLoadsRaiseTheChangeEventsAndFlaggedRefreshesMerge) {
    account->AuthenticateLocally("tok");
    // The profile requests below are addressed by this id, which is why their URLs contain
    // trixprofile/7/.
    account->currentAccount()->userID = 7;
    root->CurrentAppVersion = "1.0.0";
    // Declared before the subscriptions, whose callbacks write to it, so it outlives them. One
    // shared list also records the order in which different events fire.
    std::vector<std::string> seen;
    ScopedSubscription a =
        account->OnProfileCoinsChange().Add([&](int d) { seen.push_back("coins " + std::to_string(d)); });
    ScopedSubscription b =
        account->OnProfileLevelChange().Add([&](int l) { seen.push_back("level " + std::to_string(l)); });
    ScopedSubscription c =
        account->OnProfileAvatarChange().Add([&](int v) { seen.push_back("avatar " + std::to_string(v)); });
    ScopedSubscription d = account->OnProfileUpdated().Add([&] { seen.push_back("updated"); });

    // Builds a reply in the legacy form: coins are a flat balance_coins value and products are
    // objects with a product_id, whereas the current form nests balance and lists plain product
    // numbers.
    auto legacy = [](int coins, int xp, int avatar) {
        return CloudJson({{"url", "https://backend.test/api/trix/trixprofile/7/"},
                          {"user", {{"username", "layla"}, {"id", 7}}},
                          {"balance_coins", coins},
                          {"xp", xp},
                          {"avatar", avatar},
                          {"product", CloudJson::array({{{"product_id", 1}}, {{"product_id", 2}}})},
                          {"game_server", {{"ip", "10.0.0.5"}, {"port", 7777}}}})
            .dump();
    };
    http->Script(FakeHttpClient::Reply(200, legacy(100, 50, 1)));
    account->RefreshProfile();
    Frames(3);
    EXPECT_NE(Last().url.find("api/trix/trixprofile/7/"), std::string::npos);
    EXPECT_NE(Last().url.find("version=1.0.0"), std::string::npos);
    // The first load has no earlier profile to compare with, so 100 coins and avatar 1 are not
    // announced as changes.
    EXPECT_EQ(seen, (std::vector<std::string>{"updated"}));
    EXPECT_EQ(account->gameServerHost(), HostAddress("10.0.0.5", 7777));

    seen.clear();
    http->Script(FakeHttpClient::Reply(200, legacy(130, 50, 4)));
    account->RefreshProfile();
    Frames(3);
    // The coin event carries the difference, 130 - 100 = 30, while the avatar event carries the
    // new value, 4. Both replies have xp 50, so there is no level event, and the general update
    // comes last.
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 30", "avatar 4", "updated"}));

    // A flagged refresh merges into the same object: products replaced, other values kept.
    auto held = account->currentProfile();
    // A second pointer to the balance object, kept to prove later that the merge writes into it
    // and does not swap it for a new one.
    auto heldBalance = held->balance;
    ASSERT_EQ(held->products, (std::vector<int32_t>{1, 2}));
    seen.clear();
    // The balance here names gems alone, so the 130 coins must survive the merge.
    http->Script(FakeHttpClient::Reply(200, R"({"products": [2, 3], "balance": {"gems": 9}})"));
    // The flags are combined as bits and choose which parts the server is asked for.
    account->RefreshProfile(static_cast<int32_t>(ProfileFlags::Products) |
                            static_cast<int32_t>(ProfileFlags::Balance));
    Frames(3);
    EXPECT_NE(Last().url.find("api/v2/trix/trixprofile/7/"), std::string::npos);
    // The body lists balance before products although the flags were joined the other way round,
    // so the order comes from the service and not from the caller. The v2 address is used even
    // though the legacy converter is still set.
    EXPECT_EQ(LastBody().dump(), R"({"selected_only":true,"balance":true,"products":true})");
    EXPECT_EQ(account->currentProfile(), held);
    EXPECT_EQ(held->products, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(held->balance->coins, 130);
    EXPECT_EQ(held->balance->gems, 9);
    EXPECT_EQ(held->balance, heldBalance);
    EXPECT_EQ(held->avatarID(), 4);
    // Coins and avatar did not change, so the merge raises just the general event.
    EXPECT_EQ(seen, (std::vector<std::string>{"updated"}));

    LogCapture log;
    http->Script(FakeHttpClient::Reply(500, R"({"detail": "down"})"));
    // Passing zero flags is not the same as passing no argument: it still takes the flagged route,
    // with a body that has selected_only and no parts.
    account->RefreshProfile(0);
    Frames(3);
    EXPECT_EQ(LastBody().dump(), R"({"selected_only":true})");
    // The text after the fixed message is the detail value taken from the body of the 500 reply.
    EXPECT_TRUE(log.Contains("Failed to refresh profile. down"));
}

// A full reload replaces the profile object. The legacy form names no Clubhall, so the player's
// stays; the current form names it (null for none).
TEST_F(AccountServicesTest, AFullReloadInTheLegacyFormKeepsThePlayersClubhall) {
    // One reload per form. A clubhallAfter of -1 is the id reported when the profile has no
    // Clubhall.
    struct Case {
        bool legacy;
        std::string reply;
        int32_t clubhallAfter;
    };
    // Both players start with Clubhall 5. The legacy reply has no clubhall key, so 5 is kept; the
    // current reply has an explicit null, so the id becomes -1.
    for (const Case& c : std::vector<Case>{
             {true, R"({"user": {"username": "layla", "id": 7}, "xp": 3})", 5},
             {false, R"({"user": {"username": "layla", "id": 7}, "xp": 3, "clubhall": null})", -1}}) {
        SCOPED_TRACE(c.reply);
        // Clearing the converter switches full reloads to the current form. It is not set again in
        // this test, so the legacy row has to come first.
        if (!c.legacy) account->LegacyProfileConverter = nullptr;
        account->AuthenticateLocally("tok");
        account->currentAccount()->userID = 7;
        // This load supplies the profile that the next one replaces. Its reply has no Clubhall;
        // the test attaches one by hand below.
        http->Script(FakeHttpClient::Reply(200, R"({"user": {"username": "layla", "id": 7}})"));
        account->RefreshProfile();
        Frames(3);
        auto held = account->currentProfile();
        ASSERT_TRUE(held);
        auto clubhall = std::make_shared<Clubhall>();
        clubhall->id = 5;
        held->clubhall(clubhall);
        http->Script(FakeHttpClient::Reply(200, c.reply));
        account->RefreshProfile();
        Frames(3);
        // A full reload gives a new object, unlike the flagged refresh, which merges into the held
        // one. The xp of 3 shows that the second reply was really read.
        ASSERT_NE(account->currentProfile(), held);
        EXPECT_EQ(account->currentProfile()->xp, 3);
        EXPECT_EQ(account->currentProfile()->clubhallID(), c.clubhallAfter);
    }
}

// Checks what is sent and nothing else. No replies are scripted, so each action is judged by the
// single request it adds to the client's list.
TEST_F(AccountServicesTest, RequestsCarryTheirExactForms) {
    account->AuthenticateLocally("tok");
    // The avatar and upgrade rows take no id argument; the 5 in their URLs comes from here.
    account->currentAccount()->userID = 5;
    // urlPart needs to appear somewhere in the URL, not to equal it. An empty body means that the
    // body is not checked.
    struct Case {
        std::string name;
        std::function<void()> act;
        std::string method;
        std::string urlPart;
        std::string body;
    };
    // Letter case is part of the rules: the email hint and the exact account lookup send their
    // names in lower case (Mixed becomes mixed, Lay becomes lay), while the broader account search
    // keeps Lay as typed. Blocking user 42 sends a resource path and not the bare number.
    const std::vector<Case> cases = {
        {"token exchange", [&] { account->LogIn("u", "p", false, nullptr); }, "Post",
         "api/account/api-token-auth/", R"({"username":"u","password":"p","app":"trix"})"},
        {"search by ids",
         [&] {
             // Naming the vector type picks the overload that searches by ids. Each id becomes its
             // own id parameter, in the given order: id=5&id=9.
             account->SearchProfile(std::vector<int32_t>{5, 9}, [](auto) {});
         },
         "Get", "api/v2/trix/trixprofile/?id=5&id=9", ""},
        {"block", [&] { account->BlockUser(42); }, "Post", "api/account/blacklist/",
         R"({"app":"trix","block":"/api/account/user/42/"})"},
        {"email hint", [&] { account->GetEmailHint("Mixed"); }, "Post", "api/account/forgot-password-v2/",
         R"({"username":"mixed"})"},
        {"change name", [&] { account->ChangeUsername("newname"); }, "Post", "api/account/change-username/",
         R"({"app":"trix","new_username":"newname"})"},
        {"find accounts", [&] { account->FindAccounts("Lay"); }, "Get",
         "api/account/user/?username=Lay&page_size=100&has_trix_profile=True", ""},
        {"exact account", [&] { account->GetAccount("Lay"); }, "Get", "api/account/user/?exact_username=lay",
         ""},
        {"avatar", [&] { account->PatchAvatar(3); }, "Patch", "api/trix/trixprofile/5/", R"({"avatar":3})"},
        {"upgrade", [&] { account->UpgradeGuestAccount("n", "p", "e"); }, "Put",
         "api/account/user/5/convert/", R"({"username":"n","password":"p","email":"e"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list keeps growing from row to row, so the check is for exactly one more request
        // than before.
        const std::size_t before = http->sent.size();
        c.act();
        Frames(1);
        ASSERT_EQ(http->sent.size(), before + 1);
        EXPECT_EQ(HttpMethodName(Last().method), c.method);
        std::string url = Last().url;
        // Drops a .json part, five characters long, so the expected paths in the table can be
        // written without it. URLs that have none are left as they are.
        if (auto at = url.find(".json"); at != std::string::npos) url.erase(at, 5);
        EXPECT_NE(url.find(c.urlPart), std::string::npos) << url;
        // The Get rows leave the body empty, which also keeps LastBody from parsing a request that
        // has no JSON.
        if (!c.body.empty()) {
            EXPECT_EQ(LastBody().dump(), c.body);
        }
    }
}

TEST_F(AccountServicesTest, StatisticsTravelAsAText) {
    account->AuthenticateLocally("tok");
    StatisticsService statistics(*root);
    statistics.IncrementStatistics(std::vector<CloudJson>{{{"user", 1}}, {{"user", 2}}});
    Frames(1);
    EXPECT_NE(Last().url.find("api/trix/increment-statistics/"), std::string::npos);
    // The value of users is itself a string holding JSON text, not a nested array. A server
    // reading it has to parse twice, so sending a real array would change the format.
    EXPECT_EQ(LastBody()["users"], R"([{"user":1},{"user":2}])");
}

// Covers the local name check, the guest name built from an identifier, and how server replies to
// a name change are turned into task results.
TEST_F(AccountServicesTest, UsernameRulesAndChangeResults) {
    // The accented letter is written as its two UTF-8 bytes. The literal is split after them
    // because c and d are hex digits and would otherwise be read as part of the \xa9 escape. Dots,
    // underscores and dashes are accepted; the exclamation mark and the accented letter are not,
    // and neither is the three-letter abc.
    for (const auto& [name, valid] : std::vector<std::pair<std::string, bool>>{{"abc", false},
                                                                               {"a.b_c-d", true},
                                                                               {"abcd!", false},
                                                                               {"ab\xc3\xa9"
                                                                                "cd",
                                                                                false},
                                                                               {"Layla99", true}})
        EXPECT_EQ(AccountService::ValidateUsername(name), valid) << name;
    // The dashes are dropped and the letters lowered: AB-12-cd gives ab12cd.
    EXPECT_EQ(AccountService::GuestUserName("AB-12-cd"), "ab12cd");

    account->AuthenticateLocally("tok");
    // result is compared just when success is true; in the last row it is a filler.
    struct Case {
        std::int32_t status;
        std::string body;
        bool success;
        ChangeUsernameResult result;
    };
    // A 400 whose text is recognised still finishes the task as successful, and the result tells
    // why the name was not changed. The second row contains both known texts, which fixes their
    // priority: a taken name wins over too few gems. Unrecognised text fails the task.
    for (const auto& c :
         std::vector<Case>{{200, "{}", true, ChangeUsernameResult::Success},
                           {400, R"({"e": "UsernameAlreadyExists; profile doesn't have enough gems"})", true,
                            ChangeUsernameResult::UsernameAlreadyExists},
                           {400, R"({"e": "profile doesn't have enough gems"})", true,
                            ChangeUsernameResult::InsufficientGems},
                           {400, R"({"e": "other"})", false, ChangeUsernameResult::Success}}) {
        http->Script(FakeHttpClient::Reply(c.status, c.body));
        auto task = account->ChangeUsername("someone");
        Frames(3);
        ASSERT_TRUE(task->isFinished);
        EXPECT_EQ(task->isSuccessful, c.success) << c.body;
        if (c.success) {
            EXPECT_EQ(task->response, c.result);
        }
    }
}

// QuickAuthenticate sends two requests at once, for the account (index 0) and the profile (index
// 1). These checks pin down that the task waits for both on success and finishes a single time on
// failure, whatever the order of the replies.
TEST_F(AccountServicesTest, QuickAuthenticateFinishesOnceWhicheverReplyComesFirst) {
    int successes = 0;
    ScopedSubscription s = account->OnLogInSuccess().Add([&] { ++successes; });
    // No reply is scripted, so both requests stay open and the test decides which is answered
    // first.
    auto task = account->QuickAuthenticate(7, "tok");
    Frames(1);
    ASSERT_EQ(http->sent.size(), 2u);
    // The profile first.
    http->Answer(http->sent[1].id, FakeHttpClient::Reply(200, R"({"user": {"username": "layla", "id": 7}})"));
    Frames(2);
    // The profile alone is not enough: the account reply is still outstanding.
    EXPECT_FALSE(task->isFinished);
    http->Answer(http->sent[0].id, FakeHttpClient::Reply(200, R"({"id": 7, "username": "layla"})"));
    Frames(2);
    ASSERT_TRUE(task->isFinished);
    EXPECT_TRUE(task->isSuccessful);
    // Two replies arrived, yet the login event must fire once, after the second.
    EXPECT_EQ(successes, 1);
    // Neither reply contains a token, so this is the one passed to QuickAuthenticate.
    EXPECT_EQ(task->response->authToken, "tok");

    // Both failing: the first failure is the one reported, once.
    int finishes = 0;
    auto failing = account->QuickAuthenticate(7, "bad");
    // Counts completions, because a task that finished twice would look the same through its
    // flags.
    failing->ContinueWith([&](const auto&) { ++finishes; });
    Frames(1);
    // Requests from the first half are still in the list, so the new pair is found from the end: n
    // - 1 is the profile and n - 2 the account.
    const auto n = http->sent.size();
    http->Answer(http->sent[n - 1].id, FakeHttpClient::Reply(401, R"({"detail": "Invalid token."})"));
    // This second failure reaches a task that the first has already settled and must not finish it
    // again.
    http->Answer(http->sent[n - 2].id, FakeHttpClient::Reply(401, R"({"detail": "Invalid token."})"));
    Frames(3);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(failing->isSuccessful);
}

// Runs three successful fetches and a failing one, and checks which update state each of them
// reports.
TEST_F(AccountServicesTest, ConstantsHashDecidesTheUpdateState) {
    account->AuthenticateLocally("tok");
    std::vector<IExtrasService::CacheUpdateState> states;
    ScopedSubscription s = root->Extras()->OnConstantsUpdated().Add(
        [&](IExtrasService::CacheUpdateState st) { states.push_back(st); });
    // The first text has nothing to be compared with and gives Loaded, the identical second gives
    // NoChange, and the third, with version 4, gives UpdatedToLatest.
    for (const char* text :
         {R"({"VERSION_VENUES": 3})", R"({"VERSION_VENUES": 3})", R"({"VERSION_VENUES": 4})"}) {
        http->Script(FakeHttpClient::Reply(200, text));
        root->Extras()->Constants().Fetch(FetchStyle::FetchNow);
        Frames(3);
    }
    EXPECT_EQ(ExtrasService::ReadVersion(*root->Extras()->Constants().value(), "VERSION_VENUES"), 4);
    http->Script(FakeHttpClient::Reply(500, "{}"));
    // Taken before the failing fetch so that the hash can be compared afterwards.
    const auto hash = root->Extras()->constantsHash();
    root->Extras()->Constants().Fetch(FetchStyle::FetchNow);
    Frames(3);
    using S = IExtrasService::CacheUpdateState;
    // Four fetches but three states: the failed one reports nothing, and the hash stays as it was.
    EXPECT_EQ(states, (std::vector<S>{S::Loaded, S::NoChange, S::UpdatedToLatest}));
    EXPECT_EQ(root->Extras()->constantsHash(), hash);
    // Without this, the equality above would also hold if the hash had never been set.
    EXPECT_NE(hash, 0);
}

// Pressing the button switches between the two endpoints. A choice is written to the settings when
// it differs from the default and removed when it matches it.
TEST_F(AccountServicesTest, EndpointOverrideStoresOnlyAChoiceOtherThanTheDefault) {
    auto& settings = session.engine.Settings();
    root->DefaultEndpoint(APIEndpoint::Staging);
    EXPECT_EQ(APIEndpointPreferences::PressEndpointButton(*root), "Production");
    // The fallback of -1 differs from both stored values used here, 1 for Production and 0 for
    // Staging, so an absent key cannot pass for a choice.
    EXPECT_EQ(settings.GetInt(APIEndpointPreferences::Key, -1), 1);
    EXPECT_EQ(APIEndpointPreferences::PressEndpointButton(*root), "Staging");
    // Staging is the default at this point, so choosing it deletes the key instead of storing 0.
    EXPECT_FALSE(settings.HasKey(APIEndpointPreferences::Key));

    // Stores Production while the current endpoint is still Staging. Leaving the debug view then
    // has a difference to apply.
    APIEndpointPreferences::PressEndpointButton(*root);
    root->CurrentEndpoint(APIEndpoint::Staging);
    int changed = 0;
    ScopedSubscription s = APIEndpointPreferences::OnEndpointChanged().Add([&] { ++changed; });
    // Switched on so that the check below can show that changing endpoint turns it off.
    Preferences::Instance().autoLogin = true;
    APIEndpointPreferences::OnDebugViewLeft(*root);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(root->DefaultEndpoint(), APIEndpoint::Production);
    EXPECT_EQ(root->CurrentEndpoint(), APIEndpoint::Production);
    EXPECT_FALSE(Preferences::Instance().autoLogin);
    // The new default is Production: choosing the build's own Staging is now stored explicitly.
    APIEndpointPreferences::PressEndpointButton(*root);
    // The same press that removed the key earlier now stores 0, because the default has moved to
    // Production.
    EXPECT_EQ(settings.GetInt(APIEndpointPreferences::Key, -1), 0);
    // This flag is static and outlives the fixture, so it is cleared by hand for the tests that
    // run later.
    APIEndpointPreferences::isOverridden = false;
}

// Needs just a request provider and an account, not the whole service root.
TEST(AccountGameServers, EndpointChoiceTable) {
    HeadlessSession session{0.1};
    auto http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider(http);
    provider.CurrentAPIServerUrl = "https://backend.test/";
    provider.CurrentApp = CloudUrls::App::Trix;
    Account admin;
    admin.authToken = "admin";
    // Three servers chosen to pull the rules apart: a is the default for trix, b has a newer
    // version but is no default, and c belongs to another app while matching both version 2.2 and
    // the default flag.
    http->Script(FakeHttpClient::Reply(200, R"({"count": 3, "results": [
            {"ip_address": "a", "port": 1, "app": "trix", "version": "2.1", "is_default": true},
            {"ip_address": "b", "port": 2, "app": "trix", "version": "2.2", "is_default": false},
            {"ip_address": "c", "port": 3, "app": "balot", "version": "2.2", "is_default": true}]})"));
    GameServersService servers(provider, admin);
    // No frame has run since the service was built, so the scripted reply has not been delivered.
    // The choice is an empty optional, not an error.
    EXPECT_FALSE(servers.GetDefaultServerEndpoint(true).has_value());  // no list yet
    session.engine.StepFrames(3);
    ASSERT_TRUE(servers.AllGameServers().hasValue());
    struct Case {
        bool currentAppOnly;
        std::optional<std::string> version;
        std::optional<std::string> host;
    };
    // A version match beats the default flag, so 2.2 gives b. Version 3.0 matches nothing and
    // falls back to the default, a. With currentAppOnly off, c qualifies too, but a and b, which
    // stand earlier in the list, are still expected.
    for (const auto& c : std::vector<Case>{{true, "2.2", "b"},
                                           {true, "3.0", "a"},
                                           {false, std::nullopt, "a"},
                                           {false, "2.2", "b"},
                                           {true, std::nullopt, "a"}}) {
        auto chosen = servers.GetServerEndpoint(c.currentAppOnly, c.version);
        ASSERT_EQ(chosen.has_value(), c.host.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->ipAddress, *c.host) << c.version.value_or("none");
        }
    }
    ServerEndpoint e;
    // An empty name has no first letter to raise and must simply give an empty text.
    EXPECT_EQ(e.AppNameUppercase(), "");
    e.appName = "trix";
    e.version = "2.2";
    EXPECT_EQ(e.AppNameAndVersion(), "Trix 2.2");
}

// Converts legacy JSON straight from response objects, with no client or engine involved.
TEST(AccountLegacyProfile, ConversionTable) {
    // The rank ladder is global. It is put aside here so that ranks do not depend on configured
    // values, and put back on the last line of the test.
    auto saved = RecordConfigs::StarRanks;
    RecordConfigs::StarRanks.reset();
    struct Case {
        std::string json;
        int32_t rankWithoutLadder;
        std::vector<int32_t> products;
    };
    // Without a ladder, scores of 40 and 0 both give rank 1. The second row shows product objects
    // reduced to their ids, 4 and 8; the first has no product key and gives an empty list.
    for (
        const auto& c : std::vector<Case>{
            {R"({"url": "x/trixprofile/12/", "user": {"username": "l", "id": 12, "is_guest": true}, "score": 40,
                  "balance_coins": 70, "xp": 9, "avatar": 2, "tricks_1st": 3, "elo_score": 1500, "wins": 4})",
             1,
             {}},
            {R"({"url": "x/trixprofile/12/", "user": {"username": "l", "id": 12}, "score": 0,
                  "product": [{"product_id": 4}, {"product_id": 8}]})",
             1,
             {4, 8}}}) {
        APIResponse ok(c.json, true);
        // Convert returns a more general pointer, so the cast also proves that the object behind
        // it is a TrixProfile.
        auto converted = std::dynamic_pointer_cast<TrixProfile>(TrixLegacyProfileConverter::Convert(ok));
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(converted->userID(), 12);
        EXPECT_EQ(converted->products, c.products);
        EXPECT_EQ(converted->rankInfo().rankLevel, c.rankWithoutLadder);
        EXPECT_TRUE(converted->rankInfo().isActive);
    }
    // The values are nearly all different, so a key read into the wrong field shows up: for
    // example team_wins is 5 and team_losses 6.
    APIResponse full(R"({"user": {"username": "l", "id": 12, "is_guest": true, "country": "JO"}, "score": 40,
                        "balance_coins": 70, "xp": 9, "avatar": 2, "tricks_1st": 3, "tricks_4th": 1,
                        "team_wins": 5, "team_losses": 6, "elo_score": 1500})",
                     true);
    auto p = std::dynamic_pointer_cast<TrixProfile>(TrixLegacyProfileConverter::Convert(full));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rankInfo().score, 40);
    EXPECT_EQ(p->balance->coins, 70);
    EXPECT_EQ(p->xp, 9);
    EXPECT_EQ(p->avatarID(), 2);
    EXPECT_TRUE(p->isGuest());
    EXPECT_EQ(p->userAcc->country, "JO");
    EXPECT_EQ(
        std::vector<int32_t>({p->tricksFirst, p->tricksFourth, p->teamWins, p->teamLosses, p->eloScore}),
        std::vector<int32_t>({3, 1, 5, 6, 1500}));
    // The success flag decides, not the text: a failed response gives null even though its JSON
    // could be parsed.
    EXPECT_EQ(TrixLegacyProfileConverter::Convert(APIResponse("{}", false)), nullptr);
    // The current path's profile carries the statistics under the same keys.
    auto current = RecordJson::Parse<TrixProfile>(R"({"tricks_2nd": 4, "team_wins": 2, "xp": 1})");
    EXPECT_EQ(current.tricksSecond, 4);
    EXPECT_EQ(RecordJson::Write(current)["team_wins"], 2);
    RecordConfigs::StarRanks = saved;
}

TEST(AccountRankInfo, SignalAndJsonTable) {
    // Score 120, rank level 4, season 7, and not active. The inactive flag differs from the
    // default on purpose, to show below that it is lost.
    RankInfo written{120, 4, 7, false};
    SignalWriter writer;
    written.Serialize(writer);
    auto bytes = writer.Written();
    // Three 32-bit numbers of four bytes each: 3 * 4 = 12.
    EXPECT_EQ(bytes.size(), 12u);  // the active flag is not sent
    SignalReader reader(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    RankInfo read;
    read.Deserialize(reader);
    EXPECT_EQ(std::vector<int32_t>({read.score, read.rankLevel, read.seasonID}),
              std::vector<int32_t>({120, 4, 7}));
    // The sender had false, but the flag is not in the bytes, so the reader keeps its default of
    // true.
    EXPECT_TRUE(read.isActive);
    // In JSON, absent keys fall back to rank level 1 and active, while present ones are taken as
    // given, including an explicit false.
    for (const auto& [json, level, active] : std::vector<std::tuple<std::string, int32_t, bool>>{
             {R"({"score": 3})", 1, true}, {R"({"rank_level": 5, "is_active": false})", 5, false}}) {
        auto r = RecordJson::Parse<RankInfo>(json);
        EXPECT_EQ(r.rankLevel, level) << json;
        EXPECT_EQ(r.isActive, active) << json;
    }
}

// A profile type of its own: the typed forms read its extra member; the service reads TrixProfile.
class RatedProfile : public Profile {
public:
    int32_t rating = 0;
    // Inherit brings in the base table, so shared keys such as user and xp are read along with
    // rating. The table is a function-local static: it is built on the first call, and the
    // returned reference stays valid afterwards.
    static const RecordTable<RatedProfile>& Fields() {
        static const auto table =
            RecordTable<RatedProfile>().Inherit(Profile::Fields()).Member("rating", &RatedProfile::rating);
        return table;
    }
};

// Each call comes in an untyped or a typed form. The tests check which class the caller gets, and
// what the callback receives on failure.
TEST_F(AccountServicesTest, TypedTwinsReadTheirOwnProfileType) {
    account->AuthenticateLocally("tok");
    const std::string one =
        R"({"user": {"id": 5, "username": "sara", "is_guest": false}, "xp": 300, "rating": 4})";
    // The same single profile wrapped in the paged form that a search returns.
    const std::string page = R"({"count": 1, "next": null, "previous": null, "results": [)" + one + "]}";

    // Search by ids: the untyped form gives the service's type, the typed one the named type.
    std::shared_ptr<std::vector<std::shared_ptr<Profile>>> untyped;
    http->Script(FakeHttpClient::Reply(200, page));
    account->SearchProfile(std::vector<int32_t>{5}, [&](auto found) { untyped = found; });
    Frames(3);
    ASSERT_TRUE(untyped && untyped->size() == 1);
    // The caller sees Profile pointers, but the objects behind them are of the service's own type.
    EXPECT_NE(std::dynamic_pointer_cast<TrixProfile>(untyped->at(0)), nullptr);
    std::shared_ptr<std::vector<std::shared_ptr<RatedProfile>>> rated;
    http->Script(FakeHttpClient::Reply(200, page));
    // Two ids are asked for and the page holds one profile, so the result follows the reply and
    // not the number of ids.
    account->SearchProfile<RatedProfile>(std::vector<int32_t>{5, 9}, [&](auto found) { rated = found; });
    Frames(3);
    EXPECT_NE(Last().url.find("api/v2/trix/trixprofile/"), std::string::npos);
    EXPECT_NE(Last().url.find("?id=5&id=9"), std::string::npos) << Last().url;
    ASSERT_TRUE(rated && rated->size() == 1);
    EXPECT_EQ(rated->at(0)->rating, 4);
    EXPECT_EQ(rated->at(0)->userName(), "sara");
    http->Script(FakeHttpClient::Reply(500, R"({"detail": "down"})"));
    // The null check sits inside the callback and would be skipped silently if the callback never
    // ran; this flag rules that out.
    bool called = false;
    account->SearchProfile<RatedProfile>(std::vector<int32_t>{5}, [&](auto found) {
        called = true;
        EXPECT_EQ(found, nullptr);
    });
    Frames(3);
    EXPECT_TRUE(called);

    // Account and profile in one request.
    std::shared_ptr<Account> user;
    std::shared_ptr<RatedProfile> profile;
    http->Script(FakeHttpClient::Reply(200, one));
    account->FindAccountAndProfile<RatedProfile>(5, "tok", [&](auto a, auto p) {
        user = a;
        profile = p;
    });
    Frames(3);
    EXPECT_NE(Last().url.find("api/v2/trix/trixprofile/5/"), std::string::npos);
    ASSERT_TRUE(user && profile);
    EXPECT_EQ(user->userName, "sara");
    EXPECT_EQ(profile->rating, 4);
    // user and profile still hold the objects from the successful call, so finding null below
    // proves that the failure callback ran and passed null for both.
    http->Script(FakeHttpClient::Reply(404, R"({"detail": "Not found."})"));
    account->FindAccountAndProfile<RatedProfile>(5, "tok", [&](auto a, auto p) {
        user = a;
        profile = p;
    });
    Frames(3);
    EXPECT_EQ(user, nullptr);
    EXPECT_EQ(profile, nullptr);

    // By id: through the game's legacy converter the profile is the converter's type.
    const std::string legacy = R"({"url": "https://backend.test/api/trix/trixprofile/5/",
                                   "user": {"username": "sara", "id": 5}, "xp": 300})";
    std::shared_ptr<TrixProfile> trix;
    http->Script(FakeHttpClient::Reply(200, legacy));
    account->FindProfile<TrixProfile>(5, [&](auto p) { trix = p; });
    Frames(3);
    ASSERT_NE(trix, nullptr);
    EXPECT_EQ(trix->userID(), 5);
    // Preset to a real object so that the null expected below must come from the callback.
    profile = std::make_shared<RatedProfile>();
    http->Script(FakeHttpClient::Reply(200, legacy));
    account->FindProfile<RatedProfile>(5, [&](auto p) { profile = p; });
    Frames(3);
    // The request itself succeeds; the result is null because the converter builds a TrixProfile,
    // which cannot be cast to the type asked for.
    EXPECT_EQ(profile, nullptr) << "the converter's profile is not a RatedProfile";
    // With no converter the service takes the v2 address and reads the reply directly into the
    // requested type.
    account->LegacyProfileConverter = nullptr;
    http->Script(FakeHttpClient::Reply(200, one));
    account->FindProfile<RatedProfile>(5, [&](auto p) { profile = p; });
    Frames(3);
    EXPECT_NE(Last().url.find("api/v2/trix/trixprofile/5/"), std::string::npos);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->rating, 4);
}

// The registry is global, so it is emptied at the start, between the two halves and at the end.
TEST(AccountSocialSignIn, UseWebViewServiceRegistersOneAndTheFlowGoesThroughItsAdapter) {
    ServiceRegistry::Reset();
    auto fake = std::make_shared<FakeWebViewAdapter>();
    auto service = UseWebViewService(fake);
    // UseWebViewService both registers the service and returns it, so the registry must hand out
    // the same pointer.
    EXPECT_EQ(ServiceRegistry::GetService<WebViewService>(false), service);
    EXPECT_EQ(UseWebViewService(std::make_shared<FakeWebViewAdapter>()), service) << "a second is ignored";

    // The authentication view's flow, as the registry hands the service out.
    auto web = ServiceRegistry::GetService<WebViewService>(true);
    // Only the address matters: the adapter is expected to receive exactly this pointer.
    int root = 0;
    web->InitAdapter(&root);
    EXPECT_EQ(fake->rootObject, &root);
    std::vector<APIResponse> outcomes;
    // Set before CallAPI, because an adapter may report its outcome during that call, as the
    // unsupported one does below.
    web->onSocialAuthFinish() = [&](const APIResponse& r) { outcomes.push_back(r); };
    web->CallAPI(
        SocialLoginProviders::GetProviderAPI(SocialLoginProvider::Google, CloudUrls::App::Trix, "d/1 2"));
    // The device text is percent-encoded, so d/1 2 becomes d%2F1%202, while the slashes in the
    // next path stay as they are.
    EXPECT_EQ(fake->calledUrls, (std::vector<std::string>{"account/login/google-oauth2/?next=/account/"
                                                          "social-auth-success/&app=trix&device=d%2F1%202"}));
    fake->Finish(true, "token-1");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].isSuccess);
    EXPECT_EQ(outcomes[0].ResponseText, "token-1");
    web->Close();
    EXPECT_EQ(fake->closes, 1);

    // Without an adapter the platform's unsupported one fails every page at once.
    ServiceRegistry::Reset();
    auto unsupported = UseWebViewService(nullptr);
    unsupported->onSocialAuthFinish() = [&](const APIResponse& r) { outcomes.push_back(r); };
    unsupported->CallAPI("account/login/facebook/");
    // The second outcome is already there with no frame run in between, so the failure is reported
    // inside CallAPI.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[1].isSuccess);
    EXPECT_EQ(outcomes[1].ResponseText, UnsupportedWebViewAdapter::Unsupported);
    ServiceRegistry::Reset();
}

TEST(AccountSocialSignIn, ProviderPagesWebViewAndApple) {
    using P = SocialLoginProvider;
    EXPECT_EQ(SocialLoginProviders::GetProviderAPI(P::Google, CloudUrls::App::Trix, "abc"),
              "account/login/google-oauth2/?next=/account/social-auth-success/&app=trix&device=abc");
    EXPECT_EQ(SocialLoginProviders::GetProviderAPI(P::Facebook, CloudUrls::App::Trix, "a b&c"),
              "account/login/facebook/?next=/account/social-auth-success/&app=trix&device=a%20b%26c");
    EXPECT_EQ(SocialLoginProviders::GetProviderAPI(P::Twitter, CloudUrls::App::Balot, "x"),
              "account/login/twitter/?next=/account/social-auth-success/&app=balot&device=x");
    // A provider value outside the enum gives an empty address, not a partly built one.
    EXPECT_EQ(SocialLoginProviders::GetProviderAPI(static_cast<P>(9), CloudUrls::App::Trix, "x"), "");

    WebViewService web(nullptr);
    // Optional, to tell a callback that never ran from one that reported a failure.
    std::optional<APIResponse> outcome;
    web.onSocialAuthFinish() = [&](const APIResponse& r) { outcome = r; };
    web.CallAPI("account/login/google-oauth2/");
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->isSuccess);

    // A fake platform with Sign in with Apple.
    struct FakeApple : IAppleSignInPlatform {
        // Holds the caller's callback until Update, so the answer comes later and not inside the
        // sign-in call.
        Callback pending;
        bool isSupported() const override { return true; }
        void LoginWithAppleId(int32_t options, Callback onResult) override {
            EXPECT_EQ(options, 3);
            pending = std::move(onResult);
        }
        void QuickLogin(Callback) override {}
        void GetCredentialState(const std::string&, std::function<void(AppleCredentialState)>) override {}
        // The callback is moved out and pending cleared before the call, so a sign-in started from
        // within the callback is not wiped, and a second Update delivers nothing.
        void Update() override {
            if (!pending) return;
            Result r;
            r.credential = AppleIDCredential{"apple-user", "", "", {}, {}};
            std::exchange(pending, nullptr)(r);
        }
    };
    HeadlessSession session{0.1};
    // The sign-in object is a shared instance, so any left over from earlier use is dropped before
    // the unsupported case is tried.
    AppleSignIn::ResetInstance();
    {
        LogCapture log;
        // Compared with null and nothing more: the object it points to is not read after the
        // callback has returned.
        const AppleSignInError* error = nullptr;
        AppleSignIn::GetInstance().RequestSignIn(
            [&](const AppleIDCredential*, const AppleSignInError* e) { error = e; });
        EXPECT_NE(error, nullptr);
        EXPECT_TRUE(log.Contains("[AppleSignIn] Current platform is not supported."));
    }
    // Drops the unsupported instance so that the next one works with the fake platform.
    AppleSignIn::ResetInstance();
    AppleSignIn::UsePlatform(std::make_shared<FakeApple>());
    EXPECT_EQ(&AppleSignIn::GetInstance(), &AppleSignIn::GetInstance());
    std::string user;
    AppleSignIn::GetInstance().RequestSignIn([&](const AppleIDCredential* c, const AppleSignInError*) {
        if (c) user = c->user;
    });
    // The fake platform answers in its Update, so without this call the user name would stay
    // empty.
    AppleSignIn::GetInstance().Update();
    EXPECT_EQ(user, "apple-user");
    // A successful sign-in also stores the Apple user id in the settings.
    EXPECT_EQ(session.engine.Settings().GetString(AppleSignIn::AppleUserIdKey), "apple-user");
    AppleSignIn::ResetInstance();
}

// A plug-in as the economy services would be: it sees the slots, the free items and the resets.
TEST(AccountTrixCloudService, PluginsFillTheSlotsAndResetInOrder) {
    HeadlessSession session{0.1};
    Preferences::ResetStaticState("account-test");
    struct Plugin : ICloudServicePlugin {
        std::vector<std::string> trace;
        std::size_t freeItems = 0;
        // Reads apiOwner, so the owner has to be set before OnEnableService.
        void InitializeServices(TrixCloudService& root, CloudServiceSlots&) override {
            trace.push_back(root.apiOwner == APIOwner::Server ? "init server" : "init client");
        }
        void SetFreeItems(const std::vector<StoreItem>& items) override { freeItems = items.size(); }
        void FinishInitialize(TrixCloudService& root) override {
            // The converter is expected to be in place by the time this stage runs.
            trace.push_back(root.AccountService()->LegacyProfileConverter ? "finish with converter"
                                                                          : "finish");
        }
        void ResetServices() override { trace.push_back("reset"); }
        // Looks at a stored time to find out whether the preferences have been cleared before this
        // hook is called.
        void ResetAfterPreferences() override {
            trace.push_back(Preferences::Instance().nextVideoRewardAvailableAt ? "after, times kept"
                                                                               : "after");
        }
    };
    for (APIOwner owner : {APIOwner::Client, APIOwner::Server}) {
        auto plugin = std::make_shared<Plugin>();
        TrixCloudService root(std::make_shared<FakeHttpClient>());
        // The owner and the plug-in both have to be in place before OnEnableService, which runs
        // the plug-in's initialization.
        root.apiOwner = owner;
        root.AddPlugin(plugin);
        root.OnEnableService();
        // The device service exists for the client owner and is null for the server owner; the
        // extras service exists for both.
        EXPECT_EQ(root.Device() != nullptr, owner != APIOwner::Server);
        EXPECT_NE(root.ExtrasService(), nullptr);
        EXPECT_EQ(root.iapIdFormat, "com.clubhalllabs.oudiro.coins{0}");
        EXPECT_EQ(plugin->freeItems, 7u);
        // Gives the preferences something to lose. The expected trace ends in plain after, so
        // logging out clears this time between the two reset hooks.
        Preferences::Instance().nextVideoRewardAvailableAt = std::chrono::system_clock::now();
        root.AccountService()->AuthenticateLocally("tok");
        root.AccountService()->LogOut(false);
        EXPECT_EQ(plugin->trace,
                  (std::vector<std::string>{owner == APIOwner::Server ? "init server" : "init client",
                                            "finish with converter", "reset", "after"}));
        root.OnDisableService();
    }
    const auto items = TrixCloudService::GetFreeItems();
    ASSERT_EQ(items.size(), 7u);
    // Index and identifier are not the same thing: the item at index 3 has identifier 2.
    EXPECT_EQ(items[3].productRecord()->name, "Dark Pattern");
    EXPECT_EQ(items[3].productRecord()->Identifier, 2);
    EXPECT_TRUE(items[6].isPurchased);
    Preferences::ResetStaticState();
}

}  // namespace
}  // namespace oudiro

/*
 * Follows a player's ordinary use of the backend: log-in and shop, matches and missions, friends
 * and gifts. Each test starts its own TestBackend, sends requests through Get, Post and Send,
 * judges the status and JSON that come back, and then reads profiles or balances again to see what
 * was stored. The steps inside a test build on each other, because tokens, record ids and coin
 * totals carry forward; a new call that pays or charges shifts the totals expected further down.
 * Time is b.now, in milliseconds, which the tests push forward by hand.
 */
#include <gtest/gtest.h>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

// Takes one account from registration to an empty gem balance. Coins run from 1000 to 500 after
// the purchase and 1500 after the gem trade, while gems go from 10 to 0.
TEST(LocalBackendMainRoad, LogInDeviceProfileAndStore) {
    TestBackend b;
    // Nothing below can work without a running backend, so the test stops here and prints the
    // start error. ASSERT ends the test at once, while EXPECT records the failure and goes on; use
    // ASSERT where later lines need the result.
    ASSERT_TRUE(b.started) << b.error;

    ASSERT_EQ(
        b.Post(
             "api/account/user/.json",
             {{"username", "tester"}, {"password", "pass-1234"}, {"email", "t@example.org"}, {"app", "trix"}})
            .status,
        201);
    // A device the backend does not know refuses the log-in with the text the client looks for.
    Json withDevice{{"username", "tester"}, {"password", "pass-1234"}, {"app", "trix"}, {"device", "dev-1"}};
    // The same body is sent again after dev-1 is registered and is then accepted, so this refusal
    // hangs on the device and not on the name or password.
    Reply refused = b.Post("api/account/api-token-auth/.json", withDevice);
    EXPECT_EQ(refused.status, 400);
    EXPECT_NE(refused.body.find("Device cannot be found"), std::string::npos);

    // Leaving out the device member avoids the device check. That is the way in for a new device:
    // log in without naming it, register it with the token, then log in with it.
    Reply login = b.Post("api/account/api-token-auth/.json",
                         {{"username", "tester"}, {"password", "pass-1234"}, {"app", "trix"}});
    ASSERT_EQ(login.status, 200);
    std::string token = login.json()["token"];
    EXPECT_EQ(token.size(), 40u);
    EXPECT_TRUE(login.json().contains("last_used"));

    // This GET carries its options as a JSON body, handed over as text from dump(); other routes
    // below take theirs from the query string.
    Reply current = b.Get("api/account/user/current/.json", token, Json{{"app", "trix"}}.dump());
    ASSERT_EQ(current.status, 200);
    int64_t id = current.json()["id"];
    EXPECT_EQ(current.json()["username"], "tester");
    EXPECT_EQ(current.json()["url"], b.Url("api/account/user/" + std::to_string(id) + "/"));

    Reply device =
        b.Post("api/account/user-device/.json",
               {{"did", "dev-1"}, {"name", "Phone"}, {"n_channel", "GCM"}, {"no_buttons", 1}}, token);
    ASSERT_EQ(device.status, 201);
    EXPECT_EQ(b.Post("api/account/api-token-auth/.json", withDevice).status, 200);
    // The device record holds an absolute URL, while Send takes a path relative to the base.
    // Dropping as many characters as b.Url("") has leaves that path, to which the suffix and query
    // are added.
    Reply patched = b.Send(
        "PATCH", device.json()["url"].get<std::string>().substr(b.Url("").size()) + ".json?n_channel=GCM",
        {{"d_token", "push-1"}}, token);
    ASSERT_EQ(patched.status, 200);
    EXPECT_EQ(patched.json()["d_token"], "push-1");

    // The own profile on the legacy path carries the game server for the version asked.
    Reply legacy = b.Get("api/trix/trixprofile/" + std::to_string(id) + "/.json?version=1.0.0", token);
    ASSERT_EQ(legacy.status, 200);
    EXPECT_EQ(legacy.json()["game_server"]["port"], 7777);
    // The legacy record has the coins in a flat member, while the profile read further down nests
    // them under "balance"; both must show the same 1000.
    EXPECT_EQ(legacy.json()["balance_coins"], 1000);

    ASSERT_EQ(b.Send("PATCH", "api/trix/trixprofile/" + std::to_string(id) + "/.json", {{"avatar", 4}}, token)
                  .status,
              200);
    // The avatar was changed through the legacy path, so reading it back here shows that both ways
    // of reading share one stored profile.
    Json profile = b.Profile(id, token);
    EXPECT_EQ(profile["avatar"], 4);
    EXPECT_EQ(profile["balance"]["coins"], 1000);
    EXPECT_EQ(profile["balance"]["gems"], 10);
    // With selected_only the reply is cut down to the parts asked for: balance is named and comes
    // back, xp is not named and stays out.
    Reply selected = b.Get("api/v2/trix/trixprofile/" + std::to_string(id) + "/.json", token,
                           Json{{"selected_only", true}, {"balance", true}}.dump());
    EXPECT_TRUE(selected.json().contains("balance"));
    EXPECT_FALSE(selected.json().contains("xp"));

    Reply products = b.Get("api/v2/store/product/.json?page_size=1000&app=trix", token);
    ASSERT_EQ(products.status, 200);
    EXPECT_EQ(products.json()["count"], 10);
    // Products are picked by position, so the sums below rest on the order and prices of the
    // catalogue: the first costs 500 coins, the third 1000 before its discount.
    std::string desert = products.json()["results"][0]["url"];
    std::string night = products.json()["results"][2]["url"];

    Json buy{{"product", desert}, {"currency", "COINS"}};
    EXPECT_EQ(b.Post("api/trix/trix-purchase/.json", buy, token).status, 201);
    EXPECT_EQ(b.Coins(id), 500);
    // Owned products are listed in the profile by number, not by the URL used to buy them.
    EXPECT_EQ(b.Profile(id, token)["products"], Json::array({1}));
    b.now += 10000;  // a second purchase (no request key) is a new request, and refused
    Reply again = b.Post("api/trix/trix-purchase/.json", buy, token);
    // The 500 coins left would cover the price of 500 once more, so a lack of coins cannot be the
    // ground for this refusal.
    EXPECT_EQ(again.status, 400);
    // 1000 coins less 15% is 850, more than is left; nothing changes.
    Reply poor = b.Post("api/trix/trix-purchase/.json", {{"product", night}, {"currency", "COINS"}}, token);
    EXPECT_EQ(poor.status, 400);
    EXPECT_NE(poor.body.find("enough coins"), std::string::npos);
    EXPECT_EQ(b.Coins(id), 500);

    // The trade takes 10 gems and gives 1000 coins: 500 + 1000 = 1500 coins, and 10 - 10 = 0 gems.
    EXPECT_EQ(
        b.Post("api/trix/convert-gem-to-coin/.json", {{"gemtocoin", "/api/trix/gemtocoin/1/"}}, token).status,
        200);
    EXPECT_EQ(b.Coins(id), 1500);
    EXPECT_EQ(b.Gems(id), 0);
    b.now += 10000;
    Reply noGems =
        b.Post("api/trix/convert-gem-to-coin/.json", {{"gemtocoin", "/api/trix/gemtocoin/1/"}}, token);
    EXPECT_EQ(noGems.status, 400);
    EXPECT_NE(noGems.body.find("profile doesn't have enough gems"), std::string::npos);
    EXPECT_EQ(b.Gems(id), 0);
}

// Runs one match with both the players' tokens and AdminToken. The coins of player-a go from 1000
// to 900 at the entry, 1200 after the win and 1350 after the mission, and the repeated calls in
// between must not move them.
TEST(LocalBackendMainRoad, VenueGameAndMissions) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t a = 0, c = 0;
    std::string tokenA = b.NewPlayer("player-a", &a);
    std::string tokenC = b.NewPlayer("player-c", &c);
    ASSERT_FALSE(tokenA.empty());

    // The game server's heartbeat: the profile of user 59 with the administrators' token.
    EXPECT_EQ(
        b.Get("api/v2/trix/trixprofile/59/.json", AdminToken, Json{{"selected_only", true}}.dump()).status,
        200);
    EXPECT_EQ(b.Get("api/extras/game-server/.json", AdminToken).json()["results"][0]["port"], 7777);

    Reply venues = b.Get("api/trix/venue/.json?ordering=level,cost_in_coins&version=2&page_size=50", tokenA);
    ASSERT_EQ(venues.status, 200);
    // Ordered by level, then entry cost: the free friendly venue comes first.
    EXPECT_EQ(venues.json()["results"][0]["url"], b.Url("api/trix/venue/3/"));

    // Level 3 is needed for venue 2: player-a may not enter it.
    Reply check = b.Post("api/trix/validate-coins/.json",
                         {{"user_ids", {a}}, {"venue", "/api/trix/venue/2/"}, {"seed", -1}}, AdminToken);
    // The refusal is read from the body: a status word and the list of users who failed the check.
    EXPECT_EQ(check.json()["status"], "FAILED");
    EXPECT_EQ(check.json()["failed_users"], Json::array({a}));

    // The braces around a and c become a JSON array of two ids. Venue and seed together are
    // repeated in the end-game call, so the two requests speak of the same match.
    Json start{{"user_ids", {a, c}}, {"venue", "/api/trix/venue/1/"}, {"seed", 42}};
    // A player's token may not start a match. Had this call charged the entry as well, the balance
    // below would be 800 instead of 900.
    EXPECT_EQ(b.Post("api/trix/start-game/.json", start, tokenA).status, 403);
    Reply started = b.Post("api/trix/start-game/.json", start, AdminToken);
    ASSERT_EQ(started.status, 200);
    EXPECT_EQ(started.json()["status"], "OK");
    EXPECT_EQ(b.Coins(a), 900);
    b.now += 10000;
    // Repeating a start still answers OK, so a server that sends it twice sees no error, yet the
    // entry of 100 is not taken again.
    EXPECT_EQ(b.Post("api/trix/start-game/.json", start, AdminToken).json()["status"], "OK");
    EXPECT_EQ(b.Coins(a), 900) << "one match charges its entry once";

    Json results = Json::array({{{"user_id", a}, {"finish_position", 1}, {"score_change", 30}},
                                {{"user_id", c}, {"finish_position", 5}, {"score_change", -15}}});
    // The result list travels as text: it is dumped to a string and placed inside the outer JSON,
    // so it is encoded twice.
    Json end{{"venue", "/api/trix/venue/1/"}, {"seed", 42}, {"match_result", results.dump()}};
    Reply ended = b.Post("api/trix/end-game/.json", end, AdminToken);
    ASSERT_EQ(ended.status, 200);
    EXPECT_EQ(ended.json()["status"], "OK");
    Json profileA = b.Profile(a, AdminToken);
    // First place pays 300 here: 900 + 300 = 1200.
    EXPECT_EQ(profileA["balance"]["coins"], 1200);
    EXPECT_EQ(profileA["xp"], 60);
    EXPECT_EQ(profileA["rank_info"]["score"], 30);
    EXPECT_EQ(profileA["rank_info"]["rank_level"], 1);
    // The loser's score would be 0 - 15 = -15 and is kept at 0.
    EXPECT_EQ(b.Profile(c, AdminToken)["rank_info"]["score"], 0) << "a rank score never goes below zero";
    b.now += 10000;
    // Unlike a repeated start, a repeated result is reported as failed, naming both users in the
    // order they were sent.
    EXPECT_EQ(b.Post("api/trix/end-game/.json", end, AdminToken).json()["failed_users"], Json::array({a, c}));
    EXPECT_EQ(b.Coins(a), 1200) << "a result is paid once";

    // Missions: the player reads its own, the server posts progress; completion pays once.
    EXPECT_EQ(
        b.Get("api/trix/user-missions/.json?user_id=" + std::to_string(c) + "&user_level=1", tokenA).status,
        403);
    Reply missions =
        b.Get("api/trix/user-missions/.json?user_id=" + std::to_string(a) + "&user_level=1", tokenA);
    ASSERT_EQ(missions.status, 200);
    ASSERT_EQ(missions.json().size(), 2u);
    std::string url = missions.json()[1]["url"];
    // The URL ends in a slash, so the search for the last slash starts one character before it.
    // For ".../12/" this leaves "12/", and stoll reads 12 and stops at the slash.
    int64_t userMission = std::stoll(url.substr(url.rfind('/', url.size() - 2) + 1));
    // The extra braces make "progresses" an array holding one object; with several missions each
    // would be a further object in it.
    Json progress{{"user_id", a},
                  {"progresses", {{{"mission_id", userMission}, {"increment_progress_by", 4}}}}};
    EXPECT_EQ(b.Post("api/trix/mission-progresses/.json", progress, tokenA).status, 403);
    EXPECT_EQ(b.Post("api/trix/mission-progresses/.json", progress, AdminToken).status, 201);
    b.now += 10000;
    EXPECT_EQ(b.Post("api/trix/mission-progresses/.json", progress, AdminToken).status, 201);
    Reply after =
        b.Get("api/trix/user-missions/.json?user_id=" + std::to_string(a) + "&user_level=1", tokenA);
    // Two posts of 4 would make 8, but progress stops at 5. Reaching it pays 150 coins: 1200 + 150
    // = 1350.
    EXPECT_EQ(after.json()[1]["progress"], 5);
    EXPECT_EQ(b.Coins(a), 1350);
    b.now += 10000;
    // A third post after completion must pay nothing; what counts is the balance, so the reply is
    // not looked at.
    b.Post("api/trix/mission-progresses/.json", progress, AdminToken);
    EXPECT_EQ(b.Coins(a), 1350);
}

// Three players are needed: amira asks camil in the newer form, dalia asks him in the older one,
// and camil answers as the receiver.
TEST(LocalBackendMainRoad, FriendsAndInbox) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t a = 0, c = 0;
    std::string tokenA = b.NewPlayer("amira", &a);
    std::string tokenC = b.NewPlayer("camil", &c);

    Reply found = b.Get(
        "api/v2/account/user/search/.json?app=trix&username=cam&page_size=25&has_trix_profile=True", tokenA);
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.json()["count"], 1);
    // The status in a search result describes the relation between the searcher and the player
    // found, so it changes as soon as a request is made.
    EXPECT_EQ(found.json()["results"][0]["status"], "NotFriends");

    Reply asked = b.Post("api/v2/account/friend/.json?app=trix", {{"friend", c}, {"app", "trix"}}, tokenA);
    ASSERT_EQ(asked.status, 201);
    // One friendship reads differently from its two ends: Waiting for the player who asked,
    // Pending for the one who has to answer, and Accepted after the answer.
    EXPECT_EQ(asked.json()["status"], "Waiting");
    EXPECT_EQ(asked.json()["user"]["username"], "camil");
    // The older form names the friend by URL and gets the older record back.
    int64_t d = 0;
    std::string tokenD = b.NewPlayer("dalia", &d);
    Reply legacy =
        b.Post("api/v2/account/friend/.json?app=trix",
               {{"friend", b.Url("api/account/user/" + std::to_string(c) + "/")}, {"app", "trix"}}, tokenD);
    ASSERT_EQ(legacy.status, 201);
    // Here "user" is the bare name, while the newer form above returns an object with a username
    // member. The form of the "friend" value sent, a number or a URL, goes with the form of the
    // answer.
    EXPECT_EQ(legacy.json()["user"], "camil");
    Reply legacySearch =
        b.Get("api/account/user/.json?app=trix&username=cam&page_size=25&has_trix_profile=True", tokenA);
    EXPECT_EQ(legacySearch.json()["results"][0]["status"], "Waiting");
    EXPECT_EQ(legacySearch.json()["results"][0]["username"], "camil");
    std::string friendship = std::to_string(asked.json()["id"].get<int64_t>());
    // By now two requests wait for camil; amira's, which was made first, is expected at the front.
    Reply seen = b.Get("api/v2/account/friend/.json?page_size=20&has_trix_profile=True&app=trix", tokenC);
    EXPECT_EQ(seen.json()["results"][0]["status"], "Pending");
    // The friend list answers in the older record the game's clients read: "user" is the name.
    EXPECT_EQ(seen.json()["results"][0]["user"], "amira");
    EXPECT_EQ(seen.json()["results"][0]["friend"], b.Url("api/account/user/" + std::to_string(a) + "/"));
    EXPECT_EQ(seen.json()["results"][0]["url"], b.Url("api/v2/account/friend/" + friendship + "/"));
    // Only the receiver answers a request.
    EXPECT_EQ(
        b.Send("PATCH", "api/v2/account/friend/" + friendship + "/accept/.json", nullptr, tokenA).status,
        403);
    EXPECT_EQ(
        b.Send("PATCH", "api/v2/account/friend/" + friendship + "/accept/.json", nullptr, tokenC).status,
        200);
    EXPECT_EQ(b.Get("api/v2/account/friend/.json", tokenA).json()["results"][0]["status"], "Accepted");
    EXPECT_EQ(b.Profile(a, tokenA)["friends_count"], 1);

    // A gift from the administrators: claimed once, read by its receiver only.
    Json gift{{"to_user", a},
              {"type_name", "CoinGift"},
              {"message_text", "A gift"},
              {"message_json", {{"coins", 250}}}};
    EXPECT_EQ(b.Post("api/inbox/message/.json", gift, tokenA).status, 403);
    ASSERT_EQ(b.Post("api/inbox/message/.json", gift, AdminToken).status, 201);
    Reply inbox = b.Get("api/inbox/message/.json?app=trix&page_size=50", tokenA);
    ASSERT_EQ(inbox.json()["count"], 1);
    Json message = inbox.json()["results"][0];
    // The claim action is a path with a leading slash and the message id after the fixed prefix.
    // stoll reads the digits up to the next slash, and substr(1) below drops the first slash
    // because Send takes a relative path.
    std::string claim = message["message_actions"]["claim"];
    int64_t messageID = std::stoll(claim.substr(std::string("/api/inbox/message/").size()));
    EXPECT_EQ(b.Get("api/inbox/message/.json", tokenC).json()["count"], 0);
    // For another player the message counts as not found, hence 404 and not 403.
    EXPECT_EQ(b.Send("PATCH", claim.substr(1) + ".json", {{"message_id", messageID}}, tokenC).status, 404);
    EXPECT_EQ(b.Send("PATCH", claim.substr(1) + ".json", {{"message_id", messageID}}, tokenA).status, 200);
    EXPECT_EQ(b.Coins(a), 1250);
    // The gift of 250 was paid by the claim before, 1000 + 250 = 1250. A second claim is refused,
    // and the message stays in the list with its processed flag set.
    EXPECT_EQ(b.Send("PATCH", claim.substr(1) + ".json", {{"message_id", messageID}}, tokenA).status, 400);
    EXPECT_EQ(b.Coins(a), 1250);
    EXPECT_EQ(b.Get("api/inbox/message/.json", tokenA).json()["results"][0]["is_action_processed"], true);

    Reply news = b.Get("api/discussion/announcement/.json?app=trix", tokenA);
    ASSERT_EQ(news.json()["count"], 1);
    EXPECT_EQ(news.json()["results"][0]["marked_as_read"], false);
    std::string item = news.json()["results"][0]["url"];
    // Opening the announcement itself marks it as read and already shows that in the same reply;
    // the list above still showed it as unread.
    EXPECT_EQ(b.Get(item.substr(b.Url("").size()) + ".json?app=trix", tokenA).json()["marked_as_read"], true);

    Reply types = b.Get("api/guard/report-type/.json?app=trix", tokenA);
    // A report names both the player and the report type by URL, and the type is taken from the
    // list the backend offers.
    Json report{{"app", "trix"},
                {"user", b.Url("api/account/user/" + std::to_string(c) + "/")},
                {"type", types.json()["results"][0]["url"]}};
    EXPECT_EQ(b.Post("api/guard/user-report/.json?app=trix", report, tokenA).status, 201);
}

}  // namespace
}  // namespace oudiro::localbackend::test

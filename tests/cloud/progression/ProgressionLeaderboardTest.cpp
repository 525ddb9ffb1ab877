/*
 * Checks LeaderboardService through the scripted client: the URL and body for each scope, which
 * calls share one board object, whose token a request carries, and what a bad answer leaves
 * behind. A season board sends nothing until Fetch, while the global and clubhalls boards send a
 * request on creation. The order of the Get, Fetch and Reply calls therefore fixes the index at
 * which Url, Body and Token find a request.
 */
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "cloud/progression/LeaderboardService.h"
#include "cloud/records/VenueRecords.h"

namespace oudiro::test {
namespace {

// Only the URL is filled in, so the season_id=5 seen in the requests is taken from the URL's last
// path segment.
Season SeasonWithId(int id) {
    Season season;
    season.url = "https://backend.test/api/trix/season/" + std::to_string(id) + "/";
    return season;
}

// A minimal concrete Venue. The id comes from data.url, as with the seasons, and the player and
// score limits are plain constants that the boards' requests do not show.
class BoardVenue : public Venue {
public:
    explicit BoardVenue(int id) {
        data.url = "https://backend.test/api/trix/venue/" + std::to_string(id) + "/";
    }
    int32_t MaxPlayers() const override { return 4; }
    int32_t ScoreLimit() const override { return 250; }
    int32_t UniqueMatchmakingID() const override { return id(); }
};

BoardVenue VenueWithId(int id) {
    return BoardVenue(id);
}

class ProgressionLeaderboardTest : public ProgressionFixture {
protected:
    LeaderboardService boards{provider, source};
};

TEST_F(ProgressionLeaderboardTest, OneObjectPerKeyGlobalAndLocalShareThePathNotTheObject) {
    auto global = boards.GetSeasonLeaderboard(LeaderboardScope::Global, SeasonWithId(5));
    // The two calls pass separate Season objects with the same id, so the lookup goes by scope and
    // season id and not by the object's address.
    EXPECT_EQ(global, boards.GetSeasonLeaderboard(LeaderboardScope::Global, SeasonWithId(5)));
    auto local = boards.GetSeasonLeaderboard(LeaderboardScope::Local, SeasonWithId(5));
    EXPECT_NE(global, local);
    EXPECT_TRUE(http->sent.empty()) << "no fetch at creation";

    global->Fetch(FetchStyle::Cached);
    // Answering before the next Fetch keeps the global request at index 0 and the local one at
    // index 1.
    Reply(200, R"([{"username":"a","score":9}])");
    local->Fetch(FetchStyle::Cached);
    Reply(200, "[]");
    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/trixseasonleaderboard/top-score/.json?season_id=5");
    EXPECT_EQ(Url(1), Url(0));
    EXPECT_EQ(Body(0), "");
    // The URL is the same for both scopes; the local one is told apart by the account's country in
    // the body.
    EXPECT_EQ(Body(1), R"({"country":"JO"})");
    ASSERT_TRUE(global->value());
    EXPECT_EQ(global->value()->at(0).score, 9);

    auto friends = boards.GetSeasonLeaderboard(LeaderboardScope::Friends, SeasonWithId(5));
    friends->Fetch(FetchStyle::Cached);
    Reply(200, "[]");
    EXPECT_EQ(Url(2),
              "https://backend.test/api/trix/trixseasonleaderboard/top-score/friends/.json?season_id=5");
}

TEST_F(ProgressionLeaderboardTest, UndefinedScopesFailEveryTimeWithTheScopeName) {
    // The second pass shows that a failed lookup leaves no entry behind: if it did, the repeat
    // would return an object and not throw.
    for (int i = 0; i < 2; ++i) {
        try {
            boards.GetSeasonLeaderboard(LeaderboardScope::Weekly, SeasonWithId(5));
            // Reached only if the call did not throw.
            ADD_FAILURE() << "weekly season board";
        } catch (const CloudUrlError& e) {
            EXPECT_STREQ(e.what(), "Weekly Season Leaderboard is not defined");
        }
        try {
            // The scopes differ by board type: Local works for seasons but not for venues, and
            // Weekly the other way round.
            boards.GetVenueLeaderboard(LeaderboardScope::Local, VenueWithId(12));
            ADD_FAILURE() << "local venue board";
        } catch (const CloudUrlError& e) {
            EXPECT_STREQ(e.what(), "Local Venue Leaderboard is not defined");
        }
    }
    // The map is unchanged: the valid board is created fresh and fetches once.
    auto daily = boards.GetVenueLeaderboard(LeaderboardScope::Daily, VenueWithId(12));
    EXPECT_EQ(daily, boards.GetVenueLeaderboard(LeaderboardScope::Daily, VenueWithId(12)));
}

// The scope becomes a number of days in the query, 7 for Weekly and 1 for Daily, while Friends has
// its own path and no days.
TEST_F(ProgressionLeaderboardTest, VenueQueriesAndTheFriendsPageRanking) {
    auto weekly = boards.GetVenueLeaderboard(LeaderboardScope::Weekly, VenueWithId(12));
    weekly->Fetch(FetchStyle::Cached);
    Reply(200, "[]");
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/trixleaderboard/top-score/.json?venue=12&days=7");
    auto daily = boards.GetVenueLeaderboard(LeaderboardScope::Daily, VenueWithId(12));
    daily->Fetch(FetchStyle::Cached);
    Reply(200, "[]");
    EXPECT_EQ(Url(1), "https://backend.test/api/trix/trixleaderboard/top-score/.json?venue=12&days=1");

    auto friends = boards.GetVenueLeaderboard(LeaderboardScope::Friends, VenueWithId(12));
    friends->Fetch(FetchStyle::Cached);
    // The scores arrive as 50, 80, 80 and come out as 80, 80, 50. Equal scores keep their order of
    // arrival and still get separate ranks, so first is 1, second is 2 and low is 3. The next link
    // is set on purpose, to show that it is not followed.
    Reply(200, R"({"count":3,"next":"https://backend.test/more","previous":null,"results":[
        {"username":"low","score":50},{"username":"first","score":80},{"username":"second","score":80}]})");
    EXPECT_EQ(Url(2), "https://backend.test/api/trix/trixleaderboard/friends/.json?venue=12");
    EXPECT_EQ(http->sent.size(), 3u) << "no later page";
    ASSERT_TRUE(friends->value());
    const auto& rows = *friends->value();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].userName, "first");
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[1].userName, "second");
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[2].userName, "low");
    EXPECT_EQ(rows[2].rank, 3);
}

TEST_F(ProgressionLeaderboardTest, GlobalListKeepsItsFirstAccountUntilReset) {
    auto a = MakeAccount(1, "a", "tok-a", "JO");
    auto b = MakeAccount(2, "b", "tok-b", "EG");
    // Creation already starts the fetch, so the Reply below answers it without a Fetch call.
    auto global = boards.GetGlobalLeaderboard(*a);
    Reply(200, R"([{"username":"x","score":40}])");
    ASSERT_EQ(http->sent.size(), 1u) << "fetches at creation";
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/global-score/.json");
    ASSERT_TRUE(global->value());
    EXPECT_EQ(global->value()->at(0).lastGlobalScore, 40);

    // A different account still gets the existing object, and its next fetch carries the token of
    // account a, for which it was made.
    EXPECT_EQ(global, boards.GetGlobalLeaderboard(*b));
    global->Fetch(FetchStyle::FetchNow);
    Reply(200, "[]");
    EXPECT_EQ(Token(1), "token tok-a");

    // The reset makes the service forget its object, so the next call builds one bound to account
    // b.
    boards.ResetAccountSpecifiedData();
    auto fresh = boards.GetGlobalLeaderboard(*b);
    EXPECT_NE(fresh, global);
    Reply(200, "[]");
    EXPECT_EQ(Token(2), "token tok-b");
    // The test's own shared pointer keeps the old board and its value alive after the service has
    // let go of it.
    EXPECT_TRUE(global->hasValue()) << "an object handed out stays valid";
}

TEST_F(ProgressionLeaderboardTest, FetchesUseTheAccountCurrentAtFetchTime) {
    // The board is created while the JO account is signed in but not fetched yet. Its request goes
    // out after the swap with the new token and country, so both are looked up at fetch time and
    // not stored at creation.
    auto season = boards.GetSeasonLeaderboard(LeaderboardScope::Local, SeasonWithId(5));
    auto clubhalls = boards.GetClubhallsLeaderboard();
    Reply(200, "[]");
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/trixseasonleaderboard/top-score/clubhalls/.json");
    EXPECT_EQ(Token(0), "token tok-a");
    account = MakeAccount(8, "next", "tok-b", "EG");
    season->Fetch(FetchStyle::Cached);
    Reply(200, "[]");
    EXPECT_EQ(Token(1), "token tok-b");
    EXPECT_EQ(Body(1), R"({"country":"EG"})");
}

TEST_F(ProgressionLeaderboardTest, UnparsableSuccessHasNoValueAndFailureRecordsTheError) {
    auto season = boards.GetSeasonLeaderboard(LeaderboardScope::Global, SeasonWithId(5));
    season->Fetch(FetchStyle::Cached);
    Reply(200, "<html>");
    // An unreadable 200 counts as a finished fetch: hasValue is true but value() is null. Callers
    // have to test the pointer before using it.
    EXPECT_TRUE(season->hasValue());
    EXPECT_EQ(season->value(), nullptr);

    // The venue's friends board is read from a page object and not from a plain array, so its
    // unreadable case is checked separately.
    auto friends = boards.GetVenueLeaderboard(LeaderboardScope::Friends, VenueWithId(3));
    friends->Fetch(FetchStyle::Cached);
    Reply(200, "not json");
    EXPECT_EQ(friends->value(), nullptr);

    auto weekly = boards.GetVenueLeaderboard(LeaderboardScope::Weekly, VenueWithId(3));
    weekly->Fetch(FetchStyle::Cached);
    Reply(500, R"({"detail":"down"})");
    // A 500, unlike an unreadable 200, sets the error and leaves hasValue false.
    EXPECT_TRUE(weekly->hasError());
    EXPECT_FALSE(weekly->hasValue());
}

}  // namespace
}  // namespace oudiro::test

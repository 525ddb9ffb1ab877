/*
 * Checks how seasons are loaded, placed on the server clock and turned into rank score bands, with
 * scripted replies in place of a network. Fetching the season list leads to a second request for
 * the rank structure, and the list becomes available once that second reply is handled, whether it
 * succeeds or fails. Tests therefore reply in that order before asking for a season. The time set
 * by ServerAt then decides the current season, which the rank bands and the leaderboard address
 * depend on.
 */
#include <gtest/gtest.h>

#include <map>

#include "ProgressionFixture.h"
#include "cloud/progression/SeasonService.h"

namespace oudiro::test {
namespace {

class FixedRankConfig : public IRankConfig {
public:
    std::string GetRankSprite(int32_t rankLevel) const override { return "rank" + std::to_string(rankLevel); }
};

std::string SeasonJson(int id, const std::string& start, const std::string& end) {
    return R"({"url":"https://backend.test/api/trix/season/)" + std::to_string(id) + R"(/","name":"S)" +
           std::to_string(id) + R"(","start_date":")" + start + R"(","end_date":")" + end +
           R"(","rank_version":1,"rewards":[]})";
}

// The player ranks are listed as levels 3, 1, 2, so bands cannot be taken from neighbouring list
// positions: level 2 comes last here, yet it must end at 250, the score of level 3. Version 1
// matches the rank_version that SeasonJson writes.
const char* RanksPage = R"({"count":1,"next":null,"previous":null,"results":[{"id":1,"version":1,
    "ranks":[{"rank_level":3,"rank_score":250},{"rank_level":1,"rank_score":0},{"rank_level":2,"rank_score":100}],
    "clubhall_ranks":[{"rank_level":1,"rank_score":0},{"rank_level":2,"rank_score":1000}]}]})";

class ProgressionSeasonTest : public ProgressionFixture {
protected:
    SeasonService seasons{provider, source};

    // March (1 to 31) and April (1 to 30) of 2026, with their rank structure.
    void LoadMarchAndApril() {
        seasons.AllSeasons().Fetch(FetchStyle::Cached);
        Reply(200, R"({"count":2,"next":null,"previous":null,"results":[)" +
                       SeasonJson(4, "2026-04-01T00:00:00Z", "2026-04-30T00:00:00Z") + "," +
                       SeasonJson(3, "2026-03-01T00:00:00Z", "2026-03-31T00:00:00Z") + "]}");
        EXPECT_FALSE(seasons.AllSeasons().hasValue()) << "stored only after the rank structure";
        Reply(200, RanksPage);
        // ASSERT_TRUE returns from this helper alone; the test that called it goes on.
        ASSERT_TRUE(seasons.AllSeasons().hasValue());
    }
    static int IdOf(const std::optional<Season>& s) { return s ? s->id() : 0; }
};

TEST_F(ProgressionSeasonTest, CurrentNextAndPreviousOnTheServerClock) {
    EXPECT_FALSE(seasons.CurrentSeason()) << "no seasons yet";
    LoadMarchAndApril();
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/season/.json");
    EXPECT_EQ(Url(1), "https://backend.test/api/trix/rank/.json");
    struct Case {
        DateTime now;
        int current, next, previous;
    };
    // An end date counts to its last second: season 3 ends on 2026-03-31T00:00:00Z in the data but
    // is still current at 23:59:59 that day. Next accepts a start equal to now, and previous
    // accepts an end equal to now, so one season can hold two roles at the same instant. Zero
    // means no season.
    const Case cases[] = {
        {Utc(2026, 3, 31, 12), 3, 4, 0},
        {Utc(2026, 3, 31, 23, 59, 59), 3, 4, 3},  // its last second: current and ended
        {Utc(2026, 4, 1), 4, 4, 3},               // starts exactly now: current and next
        {Utc(2026, 5, 1), 0, 0, 4},
        {Utc(2026, 2, 1), 0, 3, 0},
    };
    for (const auto& c : cases) {
        ServerAt(c.now);
        EXPECT_EQ(IdOf(seasons.CurrentSeason()), c.current) << c.now.ToUnixSeconds();
        EXPECT_EQ(IdOf(seasons.NextSeason()), c.next) << c.now.ToUnixSeconds();
        EXPECT_EQ(IdOf(seasons.PrevSeason()), c.previous) << c.now.ToUnixSeconds();
    }
}

TEST_F(ProgressionSeasonTest, BetweenTwoSeasonsThereIsNoCurrentOne) {
    seasons.AllSeasons().Fetch(FetchStyle::Cached);
    Reply(200, R"({"count":2,"results":[)" + SeasonJson(1, "2026-01-01T00:00:00Z", "2026-01-31T00:00:00Z") +
                   "," + SeasonJson(2, "2026-03-01T00:00:00Z", "2026-03-31T00:00:00Z") + "]}");
    Reply(500, "{}");  // the rank structure fails: the seasons are stored all the same
    ServerAt(Utc(2026, 2, 10));
    EXPECT_FALSE(seasons.CurrentSeason());
    EXPECT_EQ(IdOf(seasons.NextSeason()), 2);
    EXPECT_EQ(IdOf(seasons.PrevSeason()), 1);
}

TEST_F(ProgressionSeasonTest, FetchSeasonByIdAnswersFromTheListOrTheBackendAndAlwaysCallsBack) {
    LoadMarchAndApril();
    // Serves twice: as proof that id 3, already in the list, sends no request, and as the index of
    // the next request, the one for id 9.
    const auto before = http->sent.size();
    int called = 0;
    seasons.FetchSeasonByID(3, [&](std::shared_ptr<Season> s) {
        ++called;
        EXPECT_TRUE(s && s->id() == 3);
    });
    EXPECT_EQ(called, 1) << "called back before returning";
    EXPECT_EQ(http->sent.size(), before);

    std::shared_ptr<Season> fetched;
    seasons.FetchSeasonByID(9, [&](std::shared_ptr<Season> s) { fetched = s; });
    Reply(200, SeasonJson(9, "2027-01-01T00:00:00Z", "2027-01-31T00:00:00Z"));
    EXPECT_EQ(Url(before), "https://backend.test/api/trix/season/9.json");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->id(), 9);

    bool failedCalled = false;
    // The flag is needed besides the null check, since a callback that did not run would otherwise
    // go unnoticed.
    seasons.FetchSeasonByID(10, [&](std::shared_ptr<Season> s) {
        failedCalled = true;
        EXPECT_EQ(s, nullptr);
    });
    Reply(404, R"({"detail":"Not found."})");
    EXPECT_TRUE(failedCalled) << "a failure calls back with no season";
}

TEST_F(ProgressionSeasonTest, RankInfoBandsFromTheCurrentSeasonsRankVersion) {
    // The generator is handed no service, so it finds the season data by itself: the level's
    // bounds are zero before the load and real scores after it.
    FixedRankConfig config;
    // Without a current season: the level's image only.
    auto none = SeasonRankInfo::GenerateSeasonRankInfo(config, 2);
    EXPECT_EQ(none.currentRankSprite, "rank2");
    EXPECT_FALSE(none.nextRankSprite);
    EXPECT_EQ(none.minRankScore, 0);
    EXPECT_EQ(none.maxRankScore, 0);

    LoadMarchAndApril();
    ServerAt(Utc(2026, 3, 10));
    struct Case {
        int level, min, max;
        std::string next;
    };
    // A band runs from the level's own score to that of the next level, so level 2 has 100 to 250.
    // Level 3 is the highest: its band closes on itself at 250 and its next sprite is its own.
    for (const Case& c : {Case{1, 0, 100, "rank2"}, Case{2, 100, 250, "rank3"}, Case{3, 250, 250, "rank3"}}) {
        RankInfo rank;
        rank.rankLevel = c.level;
        auto info = SeasonRankInfo::GenerateSeasonRankInfo(config, rank);
        EXPECT_EQ(info.currentRankSprite, "rank" + std::to_string(c.level));
        EXPECT_EQ(info.nextRankSprite.value_or(""), c.next) << c.level;
        EXPECT_EQ(info.minRankScore, c.min) << c.level;
        EXPECT_EQ(info.maxRankScore, c.max) << c.level;
    }
    auto club = SeasonRankInfo::GenerateSeasonClubhallRankInfo(1);
    EXPECT_EQ(club.minRankScore, 0);
    EXPECT_EQ(club.maxRankScore, 1000);
    EXPECT_FALSE(club.nextRankSprite);
    auto top = SeasonRankInfo::GenerateSeasonClubhallRankInfo(2);
    EXPECT_EQ(top.minRankScore, 1000);
    EXPECT_EQ(top.maxRankScore, 1000);
}

TEST_F(ProgressionSeasonTest, TopScoresAskForTheCurrentSeasonOnly) {
    seasons.SeasonLeaderboard().Fetch(FetchStyle::Cached);
    Reply(200, "[]");
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/trixseasonleaderboard/top-score/.json");
    LoadMarchAndApril();
    ServerAt(Utc(2026, 4, 2));
    // The season is looked up when the fetch starts: on 2 April season 4 is current, so the
    // address gains a season_id that the first fetch, made with no seasons loaded, did not have.
    seasons.SeasonLeaderboard().Fetch(FetchStyle::FetchNow);
    Reply(200, R"([{"username":"a","score":3}])");
    EXPECT_EQ(http->sent.back().request.url,
              "https://backend.test/api/trix/trixseasonleaderboard/top-score/.json?season_id=4");
}

TEST_F(ProgressionSeasonTest, ResolveRewardsAndActivateRankAreNeverResent) {
    provider.NumberOfRetries = 2;
    auto resolve = seasons.ResolveRewards();
    auto activate = seasons.ActivateRank();
    EXPECT_EQ(provider.NumberOfRetries, 2);
    // One lost answer is scripted per call. With the retry count at 2 a resend would raise the
    // number of requests above two, and both calls must still complete without an answer.
    http->Script(std::nullopt);
    http->Script(std::nullopt);
    Frames(6);
    ASSERT_EQ(http->sent.size(), 2u) << "a lost answer is not retried";
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/seasons/resolve-rewards/.json");
    EXPECT_EQ(Url(1), "https://backend.test/api/trix/seasons/activate-rank/.json");
    EXPECT_EQ(Token(0), "token tok-a");
    EXPECT_TRUE(resolve->IsCompleted());
    EXPECT_TRUE(activate->IsCompleted());
}

TEST_F(ProgressionSeasonTest, OnlyTheFirstLiveServiceIsShared) {
    EXPECT_EQ(SeasonService::Shared, &seasons);
    {
        // The inner service must neither take over Shared while it lives nor clear it when it is
        // destroyed.
        SeasonService second(provider, source);
        EXPECT_EQ(SeasonService::Shared, &seasons);
    }
    EXPECT_EQ(SeasonService::Shared, &seasons);
}

}  // namespace
}  // namespace oudiro::test

/*
 * Checks the leaderboard logic without a popup, at two levels. The first tests hand score lists
 * straight to Arrange and compare the order, numbering and own-row flag it returns. The later ones
 * build a LeaderboardBoard whose sources are callbacks into fakes. There Init or ChangeLeaderBoard
 * requests a board for a scope, frames are stepped, and the arranged rows come back through
 * onRows. A season given by id has to be fetched before its board is requested.
 */
#include <gtest/gtest.h>

#include <map>

#include "ProgressionFakes.h"
#include "progression/LeaderboardBoard.h"
#include "support/ScreenTest.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro::progressiontest {
namespace {

using LeaderboardRows::Arrange;
constexpr int Me = 7;

// Collects the number displayed for each row, which can differ from the rank the score was
// received with.
std::vector<int> Ranks(const std::vector<LeaderboardRows::Row>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.shownRank);
    return out;
}
std::vector<int> Users(const std::vector<LeaderboardRows::Row>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.score.userID());
    return out;
}

TEST(LeaderboardRows, OwnRankBelowTenShowsTheTopTenRenumberedByScoreStableOnTies) {
    std::vector<LeaderboardScore> scores;
    // Ids 100 to 124 with scores from 1000 down to 760 and ranks 1 to 25.
    for (int i = 0; i < 25; ++i) scores.push_back(Row(100 + i, 1000 - i * 10, i + 1));
    scores[3] = Row(Me, 970, 4);
    scores[5] = Row(200, 1000, 6);  // ties the first row's score: it stays after it
    auto rows = Arrange(scores, LeaderboardType::Season, LeaderboardScope::Global, Me, {});
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(Ranks(rows), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Both have 1000 points, and user 100 was received first, so 200 comes second although it was
    // received sixth.
    EXPECT_EQ(rows[0].score.userID(), 100);
    EXPECT_EQ(rows[1].score.userID(), 200);
    // Counts the flags over the whole list, so a second row wrongly marked as own would show up
    // too.
    int own = 0;
    for (const auto& r : rows) own += r.own ? 1 : 0;
    EXPECT_EQ(own, 1);
    // The order is 1000, 1000, 990, 980, 970, so the own row received with rank 4 is shown as 5.
    EXPECT_TRUE(rows[4].own) << "970 is fifth once the tie moved up";
}

TEST(LeaderboardRows, OwnRankTenOrMoreShowsEveryRowAsReceived) {
    std::vector<LeaderboardScore> scores;
    for (int i = 1; i <= 10; ++i) scores.push_back(Row(100 + i, 2000 - i, i));
    // Ranks 55 to 59 around the player, who holds 57. The gap after rank 10 shows whether the
    // received ranks survive.
    for (int i = 55; i <= 59; ++i) scores.push_back(Row(i == 57 ? Me : 300 + i, 500 - i, i));
    auto rows = Arrange(scores, LeaderboardType::Season, LeaderboardScope::Global, Me, {});
    // Ten top rows and five neighbours all stay; cutting to ten here would remove the own row at
    // index 12.
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[12].shownRank, 57);
    EXPECT_TRUE(rows[12].own);
    EXPECT_EQ(rows[10].shownRank, 55);
}

TEST(LeaderboardRows, AbsentPlayerSeesTheTopTenRenumbered) {
    std::vector<LeaderboardScore> scores;
    // Scores 0 to 55 with ranks 40 to 51, none of them the player's.
    for (int i = 0; i < 12; ++i) scores.push_back(Row(100 + i, i * 5, 40 + i));  // lowest first
    auto rows = Arrange(scores, LeaderboardType::Venue, LeaderboardScope::Daily, Me, {});
    ASSERT_EQ(rows.size(), 10u);
    // The best score, 11 * 5 = 55, was received last, so the list must be sorted before it is cut.
    // The rows with 0 and 5 points drop out.
    EXPECT_EQ(rows.front().score.score, 55);
    EXPECT_EQ(Ranks(rows), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(LeaderboardRows, SeasonFriendsBoardKeepsFriendsAndTheOwnRowSortedAndNumbered) {
    std::vector<LeaderboardScore> scores = {Row(1, 50, 30), Row(2, 90, 12), Row(Me, 70, 20),
                                            Row(3, 95, 11), Row(4, 10, 40), Row(5, 60, 25)};
    // Users 1 and 3 are not friends and go, even though 3 has the top score. The own rank of 20
    // would keep received ranks on other boards, but here the rows are renumbered from 1.
    auto rows = Arrange(scores, LeaderboardType::Season, LeaderboardScope::Friends, Me, {2, 4, 5});
    EXPECT_EQ(Users(rows), (std::vector<int>{2, Me, 5, 4}));
    EXPECT_EQ(Ranks(rows), (std::vector<int>{1, 2, 3, 4}));

    // With no friends the own row remains, shown as 1 and not as its received rank 20.
    auto alone = Arrange(scores, LeaderboardType::Season, LeaderboardScope::Friends, Me, {});
    EXPECT_EQ(Users(alone), (std::vector<int>{Me}));
    EXPECT_EQ(Ranks(alone), (std::vector<int>{1}));
}

TEST(LeaderboardRows, RankZeroRowsTakeTheRunningCountAndMedalsAreForOneToThree) {
    // Own rank 12 keeps the list; the rows without a rank are counted from 1.
    std::vector<LeaderboardScore> scores = {Row(1, 90, 0), Row(2, 80, 5), Row(Me, 70, 12), Row(3, 60, 0)};
    auto rows = Arrange(scores, LeaderboardType::Venue, LeaderboardScope::Weekly, Me, {});
    // The count advances only on rows without a rank: user 1 gets 1, and user 3 gets 2 although it
    // stands fourth.
    EXPECT_EQ(Ranks(rows), (std::vector<int>{1, 5, 12, 2}));

    // Rank 1 gives index 0, so a missing medal is told by an empty result and not by zero. Rank 0
    // gives an empty result as well.
    EXPECT_EQ(LeaderboardRows::MedalIndex(1), 0u);
    EXPECT_EQ(LeaderboardRows::MedalIndex(3), 2u);
    EXPECT_FALSE(LeaderboardRows::MedalIndex(4));
    EXPECT_FALSE(LeaderboardRows::MedalIndex(0));
}

// The popup's loading without its views: boards by scope answering later, an analytics record.
class LeaderboardBoardTest : public testsupport::ScreenTest {
protected:
    std::map<LeaderboardScope, std::unique_ptr<FakeBoard>> boards;
    std::vector<std::string> views;
    std::vector<std::vector<LeaderboardRows::Row>> shown;
    int loadings = 0;
    // Records the season name of each season board request, in order, to show which season was
    // asked for and how often.
    std::vector<std::string> boardSeasons;
    Season current = MakeSeason(4, "2026-04-01T00:00:00Z", "2026-04-30T00:00:00Z");
    Season previous = MakeSeason(3, "2026-03-01T00:00:00Z", "2026-03-31T00:00:00Z");
    testsupport::FakeAnswers seasonFetch;
    // Declared last and so destroyed first, before the fakes and records its callbacks reach
    // through the fixture.
    std::unique_ptr<LeaderboardBoard> board;

    LeaderboardBoardTest() {
        for (auto s : {LeaderboardScope::Daily, LeaderboardScope::Weekly, LeaderboardScope::Friends,
                       LeaderboardScope::Global, LeaderboardScope::Local}) {
            boards[s] = std::make_unique<FakeBoard>(LeaderboardScopeName(s));
            // Two frames leave a test time to change scope while an answer is still pending.
            boards[s]->answers.AnswerLater(2);
            // The score is 10 plus the scope's numeric value, so a delivered row tells which board
            // it came from.
            boards[s]->rows = {Row(1, 10 + static_cast<int>(s), 1)};
        }
        LeaderboardBoard::Sources src;
        src.seasonBoard = [this](LeaderboardScope s, const Season& season) {
            boardSeasons.push_back(season.name);
            return boards[s]->object;
        };
        src.venueBoard = [this](LeaderboardScope s, const IVenue&) { return boards[s]->object; };
        src.currentSeason = [this] { return std::optional<Season>(current); };
        src.fetchSeason = [this](int32_t id, std::function<void(std::shared_ptr<Season>)> done) {
            seasonFetch.Answer(
                "FetchSeasonByID(" + std::to_string(id) + ")", [this, id, done](bool ok, auto&) {
                    // Only the previous season's id yields a season; another id or a failed answer
                    // hands over null.
                    done(ok && id == previous.id() ? std::make_shared<Season>(previous) : nullptr);
                });
        };
        src.reportView = [this](const std::string& v) { views.push_back(v); };
        src.ownUserID = [] { return std::optional<int32_t>(Me); };
        board = std::make_unique<LeaderboardBoard>(src);
        board->onRows = [this](const auto& rows) { shown.push_back(rows); };
        board->onLoading = [this] { ++loadings; };
    }
};

TEST_F(LeaderboardBoardTest, AVenueBoardNeedsAVenue) {
    // Caught by hand because the message is compared as well as the exception type.
    try {
        board->Init(LeaderboardType::Venue, nullptr, std::nullopt);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "optionalVenue is required for venue leaderboards");
    }
    TrixVenue venue;
    // The same board accepts a valid Init after the failed one. A venue board starts on Daily,
    // whereas a season board starts on Global.
    board->Init(LeaderboardType::Venue, &venue, std::nullopt);
    EXPECT_EQ(board->scope(), LeaderboardScope::Daily);
    // No frame has been stepped, so the view is reported on request and not when rows arrive.
    EXPECT_EQ(views.back(), "Leaderboards - Venue - Daily");
}

TEST_F(LeaderboardBoardTest, AScopeChangeDropsTheCallbackOfTheBoardLeftAndReselectingDoesNothing) {
    board->Init(LeaderboardType::Season, nullptr, std::nullopt);
    EXPECT_EQ(views, (std::vector<std::string>{"Leaderboards - Season - Global"}));
    EXPECT_FALSE(board->ChangeLeaderBoard(LeaderboardScope::Global));
    // Neither Init nor the refused reselection signals loading; the accepted change below does.
    EXPECT_EQ(loadings, 0);
    EXPECT_TRUE(board->ChangeLeaderBoard(LeaderboardScope::Local));  // before Global answers
    EXPECT_EQ(loadings, 1);
    // Four frames outlast the two-frame delay of both boards, so a late Global answer would have
    // been delivered by now.
    Step(4);
    ASSERT_EQ(shown.size(), 1u) << "only the board shown now delivers";
    EXPECT_EQ(shown[0][0].score.score, 10 + static_cast<int>(LeaderboardScope::Local));
    EXPECT_EQ(views.back(), "Leaderboards - Season - Local");
    // Two requests, for Global and then Local, both with the current season; the reselection made
    // none.
    EXPECT_EQ(boardSeasons, (std::vector<std::string>{"S4", "S4"}));
}

TEST_F(LeaderboardBoardTest, AGivenSeasonIsFetchedAndShownInsteadOfTheCurrentOne) {
    seasonFetch.AnswerLater(1);
    board->Init(LeaderboardType::Season, nullptr, previous.id());
    // No board is requested until the season has arrived, so the current season is not shown in
    // the meantime.
    EXPECT_TRUE(boardSeasons.empty());
    ASSERT_TRUE(StepUntil([&] { return !shown.empty(); }, 1));
    EXPECT_EQ(boardSeasons, (std::vector<std::string>{"S3"}));
    ASSERT_TRUE(board->season());
    EXPECT_EQ(board->season()->id(), 3);
}

TEST_F(LeaderboardBoardTest, AnEmptyBoardDeliversNoRowsAndABoardThatNeverAnswersKeepsLoading) {
    boards[LeaderboardScope::Global]->rows.clear();
    board->Init(LeaderboardType::Season, nullptr, std::nullopt);
    // Long enough for the two-frame answer.
    Step(3);
    // An empty answer still calls onRows once, which is how a listener can tell no content from
    // loading.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].empty());
    // Set before the scope change, so the request made by that change is the one left unanswered.
    boards[LeaderboardScope::Friends]->answers.AnswerNever();
    board->ChangeLeaderBoard(LeaderboardScope::Friends);
    Step(5);
    // The count stays at the earlier empty delivery: within five frames, no empty list is sent in
    // place of the missing answer.
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace oudiro::progressiontest

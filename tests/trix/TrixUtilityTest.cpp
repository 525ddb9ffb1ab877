/*
 * Checks the standings, places, team sums and contract helpers that work on the whole table and
 * not on one seat. The tests write scores into four bare seats and pass a list of pointers to
 * them, so no game has to be played. Across the ranking tests the lowest total comes first; equal
 * totals go by seat, or by team 0 before team 1. Team standings put the better team's two seats
 * ahead of the other two.
 */
#include <gtest/gtest.h>

#include "trix/rules/TrixGameResults.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {
namespace {

using K = ScoreDetails;

// `list` points into this object's own `seats`, so a Table must stay where it was built: a copy
// would carry pointers to the original's seats. `totals` needs four values.
struct Table {
    TrixPlayer seats[4];
    std::vector<TrixPlayer*> list;
    explicit Table(std::vector<int32_t> totals) {
        for (int i = 0; i < 4; ++i) {
            seats[i].seatingIndex = i;
            seats[i].scores.AddProcessedScores(totals[static_cast<size_t>(i)], {{K::RoundScore, 0}});
            list.push_back(&seats[i]);
        }
    }
    std::vector<int> Seats(const std::vector<TrixPlayer*>& order) const {
        std::vector<int> out;
        for (const TrixPlayer* p : order) out.push_back(p->seatingIndex);
        return out;
    }
    // Places come out by seat, not by rank, because `list` is in seat order.
    std::vector<FinishPlace> Places(const TrixGameResults& r) {
        std::vector<FinishPlace> out;
        for (TrixPlayer* p : list) out.push_back(r[p].finishPlace);
        return out;
    }
};

TEST(TrixUtilityTest, StandingsAndPlaces) {
    using P = FinishPlace;
    struct Case {
        const char* what;
        std::vector<int32_t> totals;
        bool team;
        std::vector<int> standings;
        std::vector<P> places;  // by seat
    };
    // Seats 0 and 2 form team 0, seats 1 and 3 team 1. In "team 1 leads" the sums are 50 and 30,
    // so team 1 goes first, and inside each team the lower seat total leads: 1 (10), 3 (20), then
    // 2 (20), 0 (30). Partners share one place, so a team game yields just First and Second.
    const Case cases[] = {
        {"solo, equal totals in seat order",
         {30, 10, 30, 50},
         false,
         {1, 0, 2, 3},
         {P::Second, P::First, P::Third, P::Fourth}},
        {"team 1 leads", {30, 10, 20, 20}, true, {1, 3, 2, 0}, {P::Second, P::First, P::Second, P::First}},
        {"equal team totals: team 0 first",
         {10, 20, 30, 20},
         true,
         {0, 2, 1, 3},
         {P::First, P::Second, P::First, P::Second}},
        {"negative totals",
         {-100, 0, -300, 50},
         false,
         {2, 0, 1, 3},
         {P::Second, P::Third, P::First, P::Fourth}},
    };
    for (const Case& c : cases) {
        Table t(c.totals);
        TrixOptions options;
        options.isTeamGame = c.team;
        options.winCondition = WinnerScore::highScore;  // never consulted
        EXPECT_EQ(t.Seats(TrixUtility::GetPlayersSortedByTotalScore(t.list, options)), c.standings) << c.what;
        TrixGameResults results(t.list, options);
        EXPECT_EQ(t.Places(results), c.places) << c.what;
        EXPECT_EQ(results[t.list[0]].coinReward, 0);
        // This number is the position in the standings counted from 1, so it tells partners apart
        // where FinishPlace does not: seat 3 of the leading team gets 2 although its place is
        // First.
        for (size_t i = 0; i < c.standings.size(); ++i)
            EXPECT_EQ(TrixUtility::GetPlayerFinishPlace(t.list, options, &t.seats[c.standings[i]]),
                      static_cast<int32_t>(i) + 1)
                << c.what;
    }
}

TEST(TrixUtilityTest, FinishPlaceOfOutsidersAndTheLocalSeat) {
    Table t({30, 10, 30, 50});
    TrixOptions options;
    TrixPlayer stranger;
    EXPECT_EQ(TrixUtility::GetPlayerFinishPlace(t.list, options, &stranger), -1);
    EXPECT_EQ(TrixUtility::GetLocalPlayerFinishPlace(t.list, options), -1);
    // Seat 2 ties with seat 0 at 30 but comes after it in seat order, behind seat 1 with 10, hence
    // 3.
    t.seats[2].SetToLocal("me", 0);
    EXPECT_EQ(TrixUtility::GetLocalPlayerFinishPlace(t.list, options), 3);
    TrixGameResults results(t.list, options);
    EXPECT_THROW(results[&stranger], std::out_of_range);
}

TEST(TrixUtilityTest, StandingsAtARoundAndByRoundScore) {
    Table t({0, 0, 0, 0});
    // Second entries: round scores and totals.
    const int32_t round[4] = {40, -10, 40, 5};
    for (int i = 0; i < 4; ++i) t.seats[i].scores.AppendToLastScore(K::RoundScore, 0);
    for (int i = 0; i < 4; ++i) t.seats[i].scores.AddProcessedScore(0, K::RoundScore);
    // Adding Eats points also raises the last entry's RoundScore and total, which gives the sorts
    // 40, -10, 40 and 5 to work on.
    for (int i = 0; i < 4; ++i) t.seats[i].scores.AppendToLastScore(K::Eats, round[i]);
    t.seats[2].scores.scores.back() = -100;  // equal round scores fall back on the total
    EXPECT_EQ(t.Seats(TrixUtility::GetPlayersSortedByRoundScore(t.list)), (std::vector<int>{1, 3, 2, 0}));

    TrixOptions solo;
    EXPECT_EQ(t.Seats(TrixUtility::GetPlayersSortedByTotalScoreAtRound(0, t.list, solo)),
              (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t.Seats(TrixUtility::GetPlayersSortedByTotalScoreAtRound(1, t.list, solo)),
              (std::vector<int>{2, 1, 3, 0}));

    // Team game: the teams are ordered by their current totals (team 0: 40 - 100 = -60, team 1: -5),
    // the seats within a team by their totals after the entry asked for.
    TrixOptions team;
    team.isTeamGame = true;
    // Seat 0 now stands at 7 after entry 0 and seat 2 at 0, which puts 2 ahead of 0 inside team 0;
    // seats 1 and 3 are equal there and keep seat order.
    t.seats[0].scores.scores[0] = 7;
    EXPECT_EQ(t.Seats(TrixUtility::GetPlayersSortedByTotalScoreAtRound(0, t.list, team)),
              (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(TrixUtility::GetTeamScores(t.list), (std::array<int32_t, 2>{-60, -5}));
    EXPECT_EQ(TrixUtility::GetTeamScore(t.list, 1), -5);
}

TEST(TrixUtilityTest, DomainHelpers) {
    EXPECT_EQ(TrixUtility::GetAllDomains(),
              (std::vector<Domains>{Domains::Diamonds, Domains::Eats, Domains::King, Domains::Queens,
                                    Domains::Trix}));
    // The value counts how often a contract is chosen, so Queens twice gives 2. With true, the
    // contracts not chosen follow with 0; with false they are left out.
    auto m = TrixUtility::GetDomainMultipliers({Domains::Queens, Domains::Queens, Domains::Trix}, true);
    EXPECT_EQ(m.Keys(), (std::vector<Domains>{Domains::Queens, Domains::Trix, Domains::Diamonds,
                                              Domains::Eats, Domains::King}));
    EXPECT_EQ(m.Values(), (std::vector<int32_t>{2, 1, 0, 0, 0}));
    auto n = TrixUtility::GetDomainMultipliers({Domains::Eats}, false);
    EXPECT_EQ(n.Keys(), std::vector<Domains>{Domains::Eats});

    Table t({0, 0, 0, 0});
    t.seats[0].scores.AppendToLastScore(
        {{K::KReductionByMe, -75}, {K::RoundScore, -75}});  // reductions do not count
    // Contracts are listed at their first appearance, seat by seat, and Diamonds from seat 3 is
    // not repeated. A count detail is enough to name one: EatsCount alone brings in Eats.
    t.seats[1].scores.AppendToLastScore({{K::DiamondsCount, 1}, {K::Diamonds, 10}, {K::RoundScore, 10}});
    t.seats[2].scores.AppendToLastScore({{K::HQSuperToMe, 100}, {K::KNormal, 75}, {K::RoundScore, 175}});
    t.seats[3].scores.AppendToLastScore({{K::Diamonds, 10}, {K::EatsCount, 1}, {K::RoundScore, 10}});
    EXPECT_EQ(TrixUtility::GetRoundDomains(t.list, 0),
              (std::vector<Domains>{Domains::Diamonds, Domains::Queens, Domains::King, Domains::Eats}));
    EXPECT_TRUE(TrixUtility::GetRoundDomains(t.list, 5).empty());

    TrixUtility::RemoveLastScores(t.list);
    for (const TrixPlayer* p : t.list) EXPECT_EQ(p->scores.GetNumScores(), 0);
}

TEST(TrixUtilityTest, DeclarationCards) {
    struct Case {
        Declares d;
        CardRank rank;
        CardSuit suit;
    };
    // Normal and Super forms of a declaration name the same card. The raw value 11 must give
    // NotSet like Nothing.
    const Case cases[] = {
        {Declares::Nothing, CardRank::NotSet, CardSuit::NotSet},
        {Declares::NormalSQ, CardRank::Queen, CardSuit::Spades},
        {Declares::NormalHQ, CardRank::Queen, CardSuit::Hearts},
        {Declares::NormalCQ, CardRank::Queen, CardSuit::Clubs},
        {Declares::NormalDQ, CardRank::Queen, CardSuit::Diamonds},
        {Declares::NormalK, CardRank::King, CardSuit::Hearts},
        {Declares::SuperK, CardRank::King, CardSuit::Hearts},
        {Declares::SuperSQ, CardRank::Queen, CardSuit::Spades},
        {Declares::SuperHQ, CardRank::Queen, CardSuit::Hearts},
        {Declares::SuperCQ, CardRank::Queen, CardSuit::Clubs},
        {Declares::SuperDQ, CardRank::Queen, CardSuit::Diamonds},
        {static_cast<Declares>(11), CardRank::NotSet, CardSuit::NotSet},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrixUtility::GetDeclareRank(c.d), c.rank) << static_cast<int>(c.d);
        EXPECT_EQ(TrixUtility::GetDeclareSuit(c.d), c.suit) << static_cast<int>(c.d);
    }
}

TEST(TrixUtilityTest, FinishPlaceTextsAndKingOfARound) {
    EXPECT_EQ(TrixUtility::GetFinishPlaceString(FinishPlace::Second, true), "Win");
    EXPECT_EQ(TrixUtility::GetFinishPlaceString(FinishPlace::Third, true), "Loss");
    EXPECT_EQ(TrixUtility::GetFinishPlaceString(FinishPlace::Abandoner, true), "Loss");
    EXPECT_EQ(TrixUtility::GetFinishPlaceString(FinishPlace::Third, false), "Third");
    EXPECT_EQ(TrixUtility::GetFinishPlaceString(FinishPlace::Abandoner, false), "Abandoner");

    TrixPlayer seats[4];
    std::vector<TrixPlayer*> list;
    for (int i = 0; i < 4; ++i) {
        seats[i].seatingIndex = i;
        list.push_back(&seats[i]);
    }
    // setKing opens entry 0 by itself, so the score added next is entry 1 and index 2 lies past
    // the end.
    seats[3].scores.setKing(seats[2]);
    seats[3].scores.AddProcessedScore(0, K::RoundScore);  // an entry without a king
    TrixOptions options;
    EXPECT_EQ(TrixUtility::GetKingPlayerAtRoundIndex(list, options, &seats[3], 0), &seats[2]);
    EXPECT_EQ(TrixUtility::GetKingPlayerAtRoundIndex(list, options, &seats[3], 1), nullptr);
    EXPECT_EQ(TrixUtility::GetKingPlayerAtRoundIndex(list, options, &seats[3], 2), nullptr);
    EXPECT_EQ(TrixUtility::GetKingPlayerAtRoundIndex(list, options, nullptr, 0), nullptr);
    // With fast Trix on the answer is nullptr even for entry 0, where a king is recorded.
    options.isFastTrixEnabled = true;
    EXPECT_EQ(TrixUtility::GetKingPlayerAtRoundIndex(list, options, &seats[3], 0), nullptr);
}

}  // namespace
}  // namespace oudiro

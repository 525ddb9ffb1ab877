/*
 * Pins how a deal is rated for clustering. Neighbouring ranks are counted per suit and equal ranks
 * per hand, the counts are squared and summed over the four seats, and the rating gets a colour.
 * The tests go from counting in one hand, through the colour limits, to whole deals worked out by
 * hand.
 */
#include "tabletest/DealRating.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace oudiro {
namespace {

// Ranks run from 0 for the two to 12 for the ace. The cast checks nothing, so callers stay in that
// range.
Card C(int rank, CardSuit suit) {
    return Card(static_cast<CardRank>(rank), suit);
}

std::vector<Card> Suit(CardSuit suit) {
    std::vector<Card> cards;
    for (int r = 0; r < 13; ++r) cards.push_back(C(r, suit));
    return cards;
}

TEST(DealRatingTest, CountsRunsOfNeighbouringRanksWithinEachSuit) {
    using S = CardSuit;
    struct Case {
        const char* name;
        std::vector<Card> hand;
        // In the order hearts, spades, diamonds, clubs. The number is that of neighbouring pairs,
        // so five cards in a row give 4, and 5 4 2 1 gives 2 because 4 and 2 do not touch.
        std::array<int32_t, 4> runs;
    };
    const Case cases[] = {
        {"no neighbours",
         {C(0, S::Hearts), C(2, S::Hearts), C(4, S::Spades), C(6, S::Diamonds), C(8, S::Clubs)},
         {0, 0, 0, 0}},
        // Dealt order does not matter: the hand is sorted before counting.
        {"a run of five hearts, unsorted",
         {C(9, S::Hearts), C(12, S::Hearts), C(10, S::Hearts), C(8, S::Hearts), C(11, S::Hearts)},
         {4, 0, 0, 0}},
        {"neighbours of different suits",
         {C(11, S::Hearts), C(10, S::Spades), C(9, S::Diamonds), C(8, S::Clubs)},
         {0, 0, 0, 0}},
        {"a gap breaks a run",
         {C(5, S::Clubs), C(4, S::Clubs), C(2, S::Clubs), C(1, S::Clubs)},
         {0, 0, 0, 2}},
        {"two suits",
         {C(0, S::Spades), C(1, S::Spades), C(7, S::Diamonds), C(6, S::Diamonds), C(5, S::Diamonds)},
         {0, 1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DealRating::CountRuns(c.hand), c.runs);
    }
    EXPECT_EQ(DealRating::RunText({2, 0, 1, 3}), "2 0 1 3");
}

TEST(DealRatingTest, ColourBoundaries) {
    using Colour = DealRating::Colour;
    // Both sides of each limit are tried: 16 and 17, then 32 and 33. 576 is the run total of the
    // deal by whole suits below.
    const std::pair<int32_t, Colour> cases[] = {{0, Colour::Green},   {16, Colour::Green},
                                                {17, Colour::Orange}, {32, Colour::Orange},
                                                {33, Colour::Red},    {576, Colour::Red}};
    for (const auto& [total, colour] : cases) EXPECT_EQ(DealRating::ColourFor(total), colour) << total;
    EXPECT_STREQ(DealRating::ColourName(Colour::Orange), "orange");
    EXPECT_EQ(DealRating::ColourValue(Colour::Red), (std::array<float, 4>{0.64f, 0.19f, 0.13f, 1.0f}));
}

TEST(DealRatingTest, RatesADealFromSquaredCounts) {
    // Each seat one whole suit: 12 runs each (144 squared) and thirteen single ranks (13).
    const DealRating bySuit = DealRating::Rate(
        {Suit(CardSuit::Hearts), Suit(CardSuit::Spades), Suit(CardSuit::Diamonds), Suit(CardSuit::Clubs)});
    EXPECT_EQ(bySuit.seatRuns[2], (std::array<int32_t, 4>{0, 0, 12, 0}));
    EXPECT_EQ(bySuit.runTotal, 4 * 144);
    // Every rank occurs once per seat, so a seat adds 13 times 1 squared.
    EXPECT_EQ(bySuit.rankTotal, 4 * 13);
    EXPECT_EQ(bySuit.colour, DealRating::Colour::Red);

    // Each seat holds four of a kind three times and one more card: no runs, ranks 3 × 16 + 1.
    std::array<std::vector<Card>, 4> byRank;
    const CardSuit suits[] = {CardSuit::Hearts, CardSuit::Spades, CardSuit::Diamonds, CardSuit::Clubs};
    for (int seat = 0; seat < 4; ++seat) {
        // Seat 0 gets ranks 0 to 2, seat 1 gets 3 to 5, seat 2 gets 6 to 8 and seat 3 gets 9 to
        // 11, in all suits.
        for (int k = 0; k < 3; ++k)
            for (CardSuit s : suits) byRank[seat].push_back(C(seat * 3 + k, s));
        // The aces are left, one per seat. Only seat 3 holds the rank below, 11, so only there
        // does the ace lengthen a run.
        byRank[seat].push_back(C(12, suits[seat]));
    }
    const DealRating clustered = DealRating::Rate(byRank);
    // Three neighbouring ranks per suit make two runs; seat 3's ace of clubs extends its clubs to three.
    EXPECT_EQ(clustered.seatRuns[0], (std::array<int32_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(clustered.seatRuns[3], (std::array<int32_t, 4>{2, 2, 2, 3}));
    // Seats 0 to 2 give four times 2 squared, 16 each; seat 3 gives 4 + 4 + 4 + 9 = 21. The total
    // is 69.
    EXPECT_EQ(clustered.runTotal, 3 * 16 + 21);
    EXPECT_EQ(clustered.rankTotal, 4 * (3 * 16 + 1));
    EXPECT_EQ(clustered.colour, DealRating::Colour::Red);
}

TEST(DealRatingTest, RankCountsReadAtMostThirteenCards) {
    // One card more than a full hand, all of the same rank, so the count would be 14 if every card
    // were read.
    std::vector<Card> hand(14, C(5, CardSuit::Hearts));
    EXPECT_EQ(DealRating::CountRanks(hand)[5], 13);
}

}  // namespace
}  // namespace oudiro

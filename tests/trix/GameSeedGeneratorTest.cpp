#include <gtest/gtest.h>

#include <stdexcept>

#include "trix/rules/GameSeedGenerator.h"

namespace oudiro {
namespace {

std::vector<int32_t> Draws(int32_t seed, int n) {
    GameSeedGenerator g(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g.Next());
    return out;
}

TEST(GameSeedGeneratorTest, CheckValues) {
    EXPECT_EQ(Draws(0, 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316166}));
    EXPECT_EQ(Draws(1, 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));

    GameSeedGenerator g(0);
    std::vector<int32_t> hundred;
    for (int i = 0; i < 5; ++i) hundred.push_back(g.Next(100));
    EXPECT_EQ(hundred, (std::vector<int32_t>{72, 81, 76, 55, 20}));
}

TEST(GameSeedGeneratorTest, SameSeedSameSequenceAndSignIgnored) {
    EXPECT_EQ(Draws(12345, 200), Draws(12345, 200));
    EXPECT_EQ(Draws(5, 200), Draws(-5, 200));
    EXPECT_NE(Draws(5, 3), Draws(6, 3));
}

// The extreme seeds follow the normative steps: INT32_MAX and INT32_MIN give one sequence; seed 0
// shares only its first two draws with them because the scramble loop wraps for them and not for 0.
TEST(GameSeedGeneratorTest, ExtremeSeedsFollowTheSteps) {
    auto max = Draws(2147483647, 300);
    EXPECT_EQ(max, Draws(INT32_MIN, 300));
    auto zero = Draws(0, 3);
    EXPECT_EQ(max[0], zero[0]);
    EXPECT_EQ(max[1], zero[1]);
    EXPECT_EQ(max[2], 1649316172);
    for (int32_t v : max) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 2147483647);
    }
}

TEST(GameSeedGeneratorTest, RangesAndDrawCounts) {
    GameSeedGenerator g(77);
    for (int i = 0; i < 2000; ++i) {
        int32_t cuts = g.Next(3, 6);
        EXPECT_GE(cuts, 3);
        EXPECT_LE(cuts, 5);
        int32_t packet = g.Next(5, 16);
        EXPECT_GE(packet, 5);
        EXPECT_LE(packet, 15);
        EXPECT_EQ(g.Next(1), 0);
    }
    // Next(0) gives 0 and still consumes a draw; so do Next(1) and an empty range.
    GameSeedGenerator a(9), b(9);
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(4, 4), 4);
    b.Next();
    b.Next();
    EXPECT_EQ(a.Next(), b.Next());

    EXPECT_THROW(g.Next(-1), std::invalid_argument);
    EXPECT_THROW(g.Next(5, 4), std::invalid_argument);

    // A range beyond int32 takes two draws and stays inside it.
    GameSeedGenerator c(3);
    for (int i = 0; i < 100; ++i) {
        int32_t v = c.Next(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

TEST(GameSeedGeneratorTest, ResetAndUpdateStep) {
    GameSeedGenerator g(4);
    g.Next();
    g.Reset(0);
    EXPECT_EQ(g.baseSeed(), 0);
    EXPECT_EQ(g.Next(), 1559595546);
    g.Reset(1);
    g.Next();
    g.UpdateStep();  // a fresh generator from seed 1, then the next seed
    EXPECT_EQ(g.currentSeed, 2);
    EXPECT_EQ(g.Next(), 534011718);
    EXPECT_EQ(g.baseSeed(), 1);
}

}  // namespace
}  // namespace oudiro

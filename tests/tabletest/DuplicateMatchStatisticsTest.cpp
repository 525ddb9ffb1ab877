/*
 * Checks the statistics of a match in which two players are scored on the same deals, and the way
 * such a match is requested and reported. Scores are added in pairs and judged by their
 * differences; the means and the 95% interval then go into a one-line JSON result. The last test
 * covers the command line that names the two players.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "tabletest/DuplicateMatch.h"
#include "tabletest/TrixTesterCommandLine.h"

namespace oudiro {
namespace {

TEST(PairedScoresTest, MeansAndIntervalOfTheDifference) {
    PairedScores scores;
    // Differences b - a of 1, 2, 3, 4: mean 2.5, sample deviation sqrt(5/3).
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{{10, 11}, {0, 2}, {-5, -2}, {7, 11}})
        scores.Add(a, b);
    EXPECT_EQ(scores.Count(), 4);
    EXPECT_DOUBLE_EQ(scores.MeanA(), 3.0);
    EXPECT_DOUBLE_EQ(scores.MeanB(), 5.5);
    EXPECT_DOUBLE_EQ(scores.MeanDiff(), 2.5);
    const auto ci = scores.Ci95();
    ASSERT_TRUE(ci);
    // The squared deviations from 2.5 sum to 5, divided by n - 1 = 3. The half width is t for 3
    // degrees of freedom times the deviation over the root of 4, about 2.05, so the interval is
    // about 0.45 to 4.55.
    const double half = 3.182 * std::sqrt(5.0 / 3.0) / 2.0;
    EXPECT_NEAR((*ci)[0], 2.5 - half, 1e-9);
    EXPECT_NEAR((*ci)[1], 2.5 + half, 1e-9);
}

TEST(PairedScoresTest, OnePairHasNoIntervalAndEqualDifferencesANarrowOne) {
    PairedScores one;
    one.Add(3, 1);
    EXPECT_DOUBLE_EQ(one.MeanDiff(), -2.0);
    // One pair leaves n - 1 = 0, so no deviation can be estimated, though the mean still exists.
    EXPECT_FALSE(one.Ci95());

    // The same difference on large, varying scores: the pairing removes the deals' spread.
    PairedScores same;
    for (double a : {100.0, -400.0, 250.0}) same.Add(a, a - 20.0);
    ASSERT_TRUE(same.Ci95());
    // All differences are -20, so the deviation is 0 and both ends fall on the mean.
    EXPECT_NEAR((*same.Ci95())[0], -20.0, 1e-9);
    EXPECT_NEAR((*same.Ci95())[1], -20.0, 1e-9);
}

TEST(PairedScoresTest, StudentQuantiles) {
    // Zero degrees read as one. Between table rows the next row is used: 35 gives 2.021, the value
    // for 40.
    const std::vector<std::pair<int32_t, double>> cases = {{0, 12.706},  {1, 12.706},  {3, 3.182},
                                                           {10, 2.228},  {30, 2.042},  {35, 2.021},
                                                           {100, 1.980}, {1999, 1.960}};
    for (const auto& [df, t] : cases) EXPECT_DOUBLE_EQ(PairedScores::TQuantile95(df), t) << df;
}

TEST(DuplicateMatchResultTest, OneJsonLineInTheToolsOrder) {
    DuplicateMatchResult result;
    result.a = "rule";
    result.b = "legacy";
    result.style = "classic";
    result.seeds = 2;
    result.meanA = 1.5;
    result.meanB = -2.25;
    result.diff = -3.75;
    result.ci95 = std::array<double, 2>{-5.0, -2.5};
    result.gamesPerSecond = 40;
    // Comparing the text, not parsed JSON, also fixes the key order and number forms: 40 is
    // written as 40.0.
    EXPECT_EQ(
        result.ToJson(),
        R"({"a":"rule","b":"legacy","style":"classic","team":false,"seeds":2,"mean_a":1.5,"mean_b":-2.25,)"
        R"("diff":-3.75,"ci95":[-5.0,-2.5],"games_per_second":40.0})");
    // A result without an interval has to read back as null.
    result.ci95.reset();
    EXPECT_TRUE(nlohmann::json::parse(result.ToJson())["ci95"].is_null());
}

TEST(DuplicateCommandLineTest, ReadsTheTwoKindsAndRefusesMalformedOnes) {
    const auto r = TrixTesterCommandLine::Parse({"--duplicate", "rule,legacy", "--games", "2000",
                                                 "--master-seed", "7", "--style", "complex", "--team"});
    ASSERT_TRUE(r.options) << r.error;
    ASSERT_TRUE(r.options->duplicate);
    EXPECT_EQ(r.options->duplicate->first, "rule");
    EXPECT_EQ(r.options->duplicate->second, "legacy");
    EXPECT_EQ(r.options->games, 2000);
    EXPECT_TRUE(r.options->GameOptions().isTeamGame);
    // An empty command line is valid and asks for no match.
    EXPECT_FALSE(TrixTesterCommandLine::Parse({}).options->duplicate);

    // The list covers a missing value, a single name, an empty name on either side, three names,
    // and a match combined with --seed or --ai.
    const std::vector<std::vector<std::string>> refused = {
        {"--duplicate"},
        {"--duplicate", "rule"},
        {"--duplicate", ",legacy"},
        {"--duplicate", "rule,"},
        {"--duplicate", "a,b,c"},
        {"--duplicate", "a,b", "--seed", "3"},
        {"--duplicate", "a,b", "--ai", "rule"},
    };
    for (const auto& args : refused) {
        const auto p = TrixTesterCommandLine::Parse(args);
        EXPECT_FALSE(p.options) << args.back();
        EXPECT_FALSE(p.error.empty());
    }
}

}  // namespace
}  // namespace oudiro

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tabletest/SeatedControllerFactory.h"
#include "tabletest/TrixGameTester.h"

namespace oudiro {

// Per-seed pairs of two sides' scores: the means and the 95% confidence interval of the mean
// difference (b - a), paired over seeds, by Student's t.
class PairedScores {
public:
    void Add(double a, double b);

    int32_t Count() const { return count; }
    double MeanA() const { return meanA; }
    double MeanB() const { return meanB; }
    // Mean of b - a.
    double MeanDiff() const { return meanDiff; }
    // Needs two pairs or more: one pair has no spread to bound.
    std::optional<std::array<double, 2>> Ci95() const;
    // The two-sided 95% quantile of Student's t with that many degrees of freedom (at least 1).
    static double TQuantile95(int32_t degreesOfFreedom);

private:
    int32_t count = 0;
    double meanA = 0;
    double meanB = 0;
    // Running mean and sum of squared deviations of the differences (Welford).
    double meanDiff = 0;
    double squaredDeviations = 0;
};

// What a duplicate match reports, one JSON line:
// {"a":"rule","b":"legacy","style":"classic","team":false,"seeds":N,"mean_a":x,"mean_b":y,
//  "diff":y-x,"ci95":[lo,hi],"games_per_second":g}
// Means are penalty points per seat and game; a positive diff means side a scores fewer.
// "ci95" is null with fewer than two seeds.
struct DuplicateMatchResult {
    std::string a;
    std::string b;
    std::string style;
    bool team = false;
    int32_t seeds = 0;
    double meanA = 0;
    double meanB = 0;
    double diff = 0;
    std::optional<std::array<double, 2>> ci95;
    double gamesPerSecond = 0;
    // Seeds left out of the figures because one of their two games did not end.
    int32_t unfinishedSeeds = 0;

    std::string ToJson() const;
};

// Plays every seed twice with the seatings swapped (side a on the even seats and then on the odd
// ones), so both sides get the same deals, and pairs each side's points per seed.
//
//   DuplicateMatch match(settings, {"rule", &rules}, {"legacy", &legacy, true});
//   DuplicateMatchResult result = match.Run(2000);
class DuplicateMatch {
public:
    // One seed's two games.
    struct SeedResult {
        int32_t seed = 0;
        // Each side's points per seat and game over both games.
        double meanA = 0;
        double meanB = 0;
        bool finished = false;
        // Side a's seats first: the games' records, a on the even seats, then on the odd ones.
        std::array<TrixGameRecord, 2> games;
    };

    // The settings' options are played as given, except that `useLegacyAI` is off (each seat is
    // answered by its own side). Both sides' factories must outlive the match.
    DuplicateMatch(TrixGameTesterSettings settings, MatchSide a, MatchSide b);

    SeedResult PlaySeed(int32_t seed);
    // Plays `seeds` seeds drawn from the master seed and sums them up; games per second is
    // measured on the wall clock.
    DuplicateMatchResult Run(int32_t seeds);

    // The driver's failure reports of every game so far, with the seed: "seed S: message".
    const std::vector<std::string>& errors() const { return seedErrors; }

private:
    static TrixGameTesterSettings WithoutLegacyOverride(TrixGameTesterSettings settings);

    MatchSide sideA;
    MatchSide sideB;
    SeatedControllerFactory aOnEven;
    SeatedControllerFactory aOnOdd;
    TrixGameTester evenTester;
    TrixGameTester oddTester;
    std::vector<std::string> seedErrors;
};

}  // namespace oudiro

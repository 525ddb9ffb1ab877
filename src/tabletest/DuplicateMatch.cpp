/*
 * Compares two sides by playing each seed twice with the seats swapped, so that both sides meet
 * the same seed from both seatings. PlaySeed reduces the two games to one mean per side, and Run
 * feeds these pairs to PairedScores, which keeps running statistics of the difference b minus a
 * without storing the samples. The result carries the means, the confidence interval and the
 * speed.
 */
#include "tabletest/DuplicateMatch.h"

#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "tabletest/TrixTesterCommandLine.h"
#include "trix/driver/TrixGameCore.h"

namespace oudiro {

void PairedScores::Add(double a, double b) {
    ++count;
    const double n = count;
    meanA += (a - meanA) / n;
    meanB += (b - meanB) / n;
    const double diff = b - a;
    const double delta = diff - meanDiff;
    meanDiff += delta / n;
    // Multiplies the deviation from the old mean by that from the new one, so the mean must be
    // updated in between. Differences 2 and 4 give a mean of 3 and a sum of 0 + 2 * 1 = 2.
    squaredDeviations += delta * (diff - meanDiff);
}

double PairedScores::TQuantile95(int32_t degreesOfFreedom) {
    static constexpr double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                       2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                       2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    constexpr int32_t tableSize = static_cast<int32_t>(sizeof(table) / sizeof(table[0]));
    // Keeps the table index from going below 0.
    if (degreesOfFreedom < 1) degreesOfFreedom = 1;
    if (degreesOfFreedom <= tableSize) return table[degreesOfFreedom - 1];
    if (degreesOfFreedom <= 40) return 2.021;
    if (degreesOfFreedom <= 60) return 2.000;
    if (degreesOfFreedom <= 120) return 1.980;
    return 1.960;
}

std::optional<std::array<double, 2>> PairedScores::Ci95() const {
    // The spread is divided by count - 1, so a single pair has no interval.
    if (count < 2) return std::nullopt;
    const double standardError = std::sqrt(squaredDeviations / (count - 1) / count);
    // Differences 2 and 4 have a standard error of 1 and one degree of freedom, so the interval is
    // 3 plus or minus 12.706.
    const double half = TQuantile95(count - 1) * standardError;
    return std::array<double, 2>{meanDiff - half, meanDiff + half};
}

std::string DuplicateMatchResult::ToJson() const {
    nlohmann::ordered_json json;
    json["a"] = a;
    json["b"] = b;
    json["style"] = style;
    json["team"] = team;
    json["seeds"] = seeds;
    json["mean_a"] = meanA;
    json["mean_b"] = meanB;
    json["diff"] = diff;
    if (ci95)
        json["ci95"] = {(*ci95)[0], (*ci95)[1]};
    else
        json["ci95"] = nullptr;
    json["games_per_second"] = gamesPerSecond;
    return json.dump();
}

// Works on its own copy, so the caller's settings keep their flag.
TrixGameTesterSettings DuplicateMatch::WithoutLegacyOverride(TrixGameTesterSettings settings) {
    settings.options.useLegacyAI = false;
    return settings;
}

DuplicateMatch::DuplicateMatch(TrixGameTesterSettings settings, MatchSide a, MatchSide b)
    : sideA(a),
      sideB(b),
      aOnEven(a, b),
      aOnOdd(b, a),
      evenTester(WithoutLegacyOverride(settings), aOnEven),
      oddTester(WithoutLegacyOverride(settings), aOnOdd) {}

DuplicateMatch::SeedResult DuplicateMatch::PlaySeed(int32_t seed) {
    SeedResult result;
    result.seed = seed;
    result.finished = true;
    int64_t pointsA = 0;
    int64_t pointsB = 0;
    for (int32_t seating = 0; seating < 2; ++seating) {
        TrixGameTester& tester = seating == 0 ? evenTester : oddTester;
        // Both seatings get the same seed; `game` refers into the result, so the record is kept
        // there.
        TrixGameRecord& game = result.games[static_cast<std::size_t>(seating)] = tester.RunGame(seed);
        for (const auto& error : tester.errors())
            seedErrors.push_back("seed " + std::to_string(seed) + ": " + error);
        result.finished = result.finished && game.finished;
        for (int32_t seat = 0; seat < 4; ++seat) {
            // In the first seating side a holds seats 0 and 2, in the second seats 1 and 3.
            const bool sideA = (seat % 2 == 0) == (seating == 0);
            (sideA ? pointsA : pointsB) += game.totals[static_cast<std::size_t>(seat)];
        }
    }
    // Two seats in each of two games.
    result.meanA = static_cast<double>(pointsA) / 4.0;
    result.meanB = static_cast<double>(pointsB) / 4.0;
    return result;
}

DuplicateMatchResult DuplicateMatch::Run(int32_t seeds) {
    DuplicateMatchResult result;
    result.a = sideA.name;
    result.b = sideB.name;
    const TrixOptions& options = evenTester.settings().options;
    result.style = TrixTesterCommandLine::StyleName(options.GetGameStyle());
    result.team = options.isTeamGame;

    PairedScores scores;
    const auto started = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < seeds; ++i) {
        // Seeds are drawn from one tester only, and PlaySeed hands the same one to both.
        const SeedResult seed = PlaySeed(evenTester.NextRandomSeed());
        // A seed with either game unfinished is dropped whole, because one game alone would bring
        // back the advantage of the seats. It is counted apart and is not part of `seeds` in the
        // result.
        if (!seed.finished) {
            ++result.unfinishedSeeds;
            continue;
        }
        scores.Add(seed.meanA, seed.meanB);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    result.seeds = scores.Count();
    result.meanA = scores.MeanA();
    result.meanB = scores.MeanB();
    result.diff = scores.MeanDiff();
    result.ci95 = scores.Ci95();
    // Two games per seed, including the seeds dropped from the scores, since their playing time is
    // measured too.
    result.gamesPerSecond = seconds > 0 ? 2.0 * seeds / seconds : 0.0;
    return result;
}

}  // namespace oudiro

#pragma once

#include <cstdint>

namespace oudiro {

// Elo rating arithmetic. A change is (score - expected score) * k, truncated toward zero.
//
//   EloRating::GetNewRating(1000, 1000, EloRating::Result::Win, 32);  // 1016
class EloRating {
public:
    static constexpr int StartingRating = 1000;

    enum class Result : int32_t { Win = 0, Draw = 1, Loss = 2 };

    // 1.0, 0.5 and 0.0.
    static double GetScore(Result result);
    // 1 / (10^((opponentRating - rating) / 400) + 1).
    static double GetExpectedScore(int rating, int opponentRating);
    static int GetNewRating(int rating, int opponentRating, Result result, int kFactor);
    static int GetNewRating(int rating, int opponentRating, double score, int kFactor);
    static int CalculateNewRating(int oldRating, double score, double expectedScore, int kFactor);
};

}  // namespace oudiro

/*
 * Turns a game result into a score, compares it with the score expected from the rating gap, and
 * moves the rating by the scaled difference.
 */
#include "cards/EloRating.h"

#include <cmath>

namespace oudiro {

double EloRating::GetScore(Result result) {
    switch (result) {
        case Result::Win:
            return 1.0;
        case Result::Draw:
            return 0.5;
        case Result::Loss:
            return 0.0;
    }
    return 0.0;
}

double EloRating::GetExpectedScore(int rating, int opponentRating) {
    // Converting to double before subtracting keeps extreme ratings from overflowing int.
    return 1.0 / (std::pow(10.0, (static_cast<double>(opponentRating) - rating) / 400.0) + 1.0);
}

int EloRating::GetNewRating(int rating, int opponentRating, Result result, int kFactor) {
    return GetNewRating(rating, opponentRating, GetScore(result), kFactor);
}

int EloRating::GetNewRating(int rating, int opponentRating, double score, int kFactor) {
    return CalculateNewRating(rating, score, GetExpectedScore(rating, opponentRating), kFactor);
}

int EloRating::CalculateNewRating(int oldRating, double score, double expectedScore, int kFactor) {
    // At k = 32, a 1000 player facing 1200 expects about 0.24: a win adds 24 (from 24.3), a loss
    // takes 7 (from 7.7).
    return oldRating + static_cast<int>(std::trunc((score - expectedScore) * kFactor));
}

}  // namespace oudiro

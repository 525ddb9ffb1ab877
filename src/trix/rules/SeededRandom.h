#pragma once

#include <array>
#include <cstdint>

namespace oudiro {

// The seeded generator of a game: a subtractive generator (Knuth's ran3 family) with fixed constants.
// Its sequence for a seed is part of every saved game and match log, so it is our own code and must
// stay exact bit for bit: one extra or missing draw anywhere changes every later deal.
//   SeededRandom r(0);  // r.Next() == 1559595546, then 1755192844, then 1649316166
class SeededRandom {
public:
    explicit SeededRandom(int32_t seed);

    // One raw draw, 0 <= result < 2147483647.
    int32_t Next();
    // 0 <= result < maxValue (0 for 0, still consuming a draw); std::invalid_argument when negative.
    int32_t Next(int32_t maxValue);
    // minValue <= result < maxValue; std::invalid_argument when minValue > maxValue.
    int32_t Next(int32_t minValue, int32_t maxValue);
    // A raw draw scaled into [0, 1).
    double Sample();

private:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    int32_t InternalSample();
    double SampleForLargeRange();

    std::array<int32_t, 56> seedArray{};
    int32_t inext = 0;
    int32_t inextp = 0;
};

}  // namespace oudiro

#pragma once

#include <cstdint>

#include "trix/rules/SeededRandom.h"

namespace oudiro {

// The random source of one game. Every draw of the rules comes from `rand` in a fixed order, so a
// game is reproduced from its seed and its recorded moves.
class GameSeedGenerator {
public:
    // What Reset(seed) gives, with the generator made once.
    explicit GameSeedGenerator(int32_t seed) : currentSeed(seed), rand(seed), rootSeed(seed) {}

    void Reset(int32_t gameSeed);
    int32_t Next() { return rand.Next(); }
    int32_t Next(int32_t maxValue) { return rand.Next(maxValue); }
    int32_t Next(int32_t minValue, int32_t maxValue) { return rand.Next(minValue, maxValue); }
    // A new generator from currentSeed, then currentSeed + 1. No rule calls it.
    void UpdateStep();

    int32_t baseSeed() const { return rootSeed; }
    void baseSeed(int32_t seed) { rootSeed = seed; }

    // A draw from one process-wide generator seeded from the clock; for choosing a new game's seed,
    // never part of a game.
    static int32_t Random();

    int32_t currentSeed = 0;
    SeededRandom rand;

private:
    int32_t rootSeed = 0;
};

}  // namespace oudiro

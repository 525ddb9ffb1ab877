/*
 * Restarts a game's random source from a given seed or from the next one in line, and offers
 * separate clock-seeded draws for choosing seeds.
 */
#include "trix/rules/GameSeedGenerator.h"

#include <chrono>

namespace oudiro {

void GameSeedGenerator::Reset(int32_t gameSeed) {
    currentSeed = gameSeed;
    rootSeed = gameSeed;
    rand = SeededRandom(gameSeed);
}

void GameSeedGenerator::UpdateStep() {
    rand = SeededRandom(currentSeed);
    // Added as unsigned, so 2147483647 goes on to -2147483648 instead of overflowing a signed
    // integer.
    currentSeed = static_cast<int32_t>(static_cast<uint32_t>(currentSeed) + 1u);
}

int32_t GameSeedGenerator::Random() {
    static SeededRandom constructorRandomizer(
        static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    return constructorRandomizer.Next();
}

}  // namespace oudiro

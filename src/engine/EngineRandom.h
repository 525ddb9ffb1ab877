#pragma once

#include <cstdint>

namespace oudiro {

// The engine's global unseeded random source. Not for anything that must replay: games use their
// own seeded generator.
class EngineRandom {
public:
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // A number in [minInclusive, maxInclusive] (the bounds swap when given in reverse).
    static float Range(float minInclusive, float maxInclusive);
};

}  // namespace oudiro

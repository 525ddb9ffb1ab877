#include "engine/EngineRandom.h"

#include <random>

namespace oudiro {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

std::int32_t EngineRandom::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<std::int64_t> d(minInclusive, static_cast<std::int64_t>(maxExclusive) - 1);
    return static_cast<std::int32_t>(d(Generator()));
}

float EngineRandom::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    const float t = d(Generator());
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    return v > maxInclusive ? maxInclusive : v;
}

}  // namespace oudiro

#include "engine/EngineRandom.h"

#include <cstdint>
#include <limits>
#include <random>
#include <utility>

namespace oudiro {

namespace {

// splitmix64: the rule-based computer player draws once per seat on every card, and the
// Mersenne twister cost several times this per draw. Nothing replays these draws, so any
// well-mixed generator serves; the library's distributions keep the ranges unbiased.
class SplitMix64 {
public:
    using result_type = std::uint64_t;

    explicit SplitMix64(std::uint64_t seed) : state(seed) {}

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    result_type operator()() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state;
};

SplitMix64& Generator() {
    static SplitMix64 generator = [] {
        std::random_device device;
        return SplitMix64((std::uint64_t{device()} << 32) ^ device());
    }();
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

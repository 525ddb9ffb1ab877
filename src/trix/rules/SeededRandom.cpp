/*
 * Produces a repeatable number sequence from a table of 56 slots, of which slot 0 stays unused.
 * The constructor fills and mixes the table from the seed; each draw then steps two cursors,
 * subtracts one slot from the other and stores the result back, so it feeds later draws.
 */
#include "trix/rules/SeededRandom.h"

#include <stdexcept>

namespace oudiro {

namespace {

// Signed 32-bit arithmetic that wraps on overflow, as the sequence requires (done in unsigned to
// keep it defined behaviour).
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(int32_t seed) {
    // INT32_MIN has no positive int32_t counterpart, so MBIG replaces it. The sign of a seed is
    // lost: 5 and -5 give the same sequence.
    int32_t subtraction = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
    int32_t mj = MSEED - subtraction;
    seedArray[55] = mj;
    int32_t mk = 1;
    // ii = (21 * i) % 55, stepped instead of divided.
    int ii = 0;
    // 21 and 55 share no factor, so the steps 21, 42, 8 and so on fill slots 1 to 54 once each.
    for (int i = 1; i < 55; ++i) {
        ii += 21;
        if (ii >= 55) ii -= 55;
        seedArray[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, MBIG);
        mj = seedArray[ii];
    }
    const auto mix = [this](int i, int from) {
        seedArray[i] = WrapSub(seedArray[i], seedArray[from]);
        if (seedArray[i] < 0) seedArray[i] = WrapAdd(seedArray[i], MBIG);
    };
    // Order matters, as mixing is in place: slot 25 reads slot 1 after this pass has changed it.
    for (int k = 1; k < 5; ++k) {
        // Element i takes 1 + (i + 30) % 55: i + 31 up to i = 24, then i - 24.
        for (int i = 1; i < 25; ++i) mix(i, i + 31);
        for (int i = 25; i < 56; ++i) mix(i, i - 24);
    }
    inext = 0;
    inextp = 21;
}

int32_t SeededRandom::InternalSample() {
    if (++inext >= 56) inext = 1;
    if (++inextp >= 56) inextp = 1;
    int32_t r = WrapSub(seedArray[inext], seedArray[inextp]);
    // Keeps the result below MBIG, and so Sample below 1.
    if (r == MBIG) --r;
    if (r < 0) r = WrapAdd(r, MBIG);
    seedArray[inext] = r;
    return r;
}

double SeededRandom::Sample() {
    return InternalSample() * (1.0 / MBIG);
}

int32_t SeededRandom::Next() {
    return InternalSample();
}

int32_t SeededRandom::Next(int32_t maxValue) {
    if (maxValue < 0) throw std::invalid_argument("maxValue must not be negative");
    return static_cast<int32_t>(Sample() * maxValue);
}

double SeededRandom::SampleForLargeRange() {
    int32_t result = InternalSample();
    // The second draw supplies only the sign; the sum below then spans 0 to 4294967292, which
    // keeps the quotient under 1.
    bool negative = InternalSample() % 2 == 0;
    if (negative) result = -result;
    double d = result;
    d += 2147483646.0;
    d /= 4294967293.0;
    return d;
}

int32_t SeededRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) throw std::invalid_argument("minValue must not be greater than maxValue");
    // Taken in 64 bits because the full int32_t span, 4294967295, would overflow. Ranges up to
    // MBIG cost one draw, wider ones two.
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= MBIG) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) +
                                minValue);
}

}  // namespace oudiro

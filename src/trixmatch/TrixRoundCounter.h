#pragma once

#include <cstdint>
#include <utility>

namespace oudiro {

// The round of a match as its signals count it, on the server and on every table alike: one more
// at each round start, except the one that follows a redeal (a redealt deal was never played). The
// server sends its count to a returning player, whose table goes on from there.
class TrixRoundCounter {
public:
    // Counting from `round`, with no redeal under way.
    void Reset(std::int32_t round) {
        current = round;
        redealt = false;
    }
    void Redealt() { redealt = true; }
    void RoundStarts() {
        if (!std::exchange(redealt, false)) ++current;
    }
    std::int32_t Current() const { return current; }

private:
    std::int32_t current = 0;
    bool redealt = false;
};

}  // namespace oudiro

#pragma once

#include <cstdint>
#include <string>

namespace oudiro {

// Looks up the sprite of a rank; sprites are named, and bound to their atlas by the screens.
class IRankConfig {
public:
    virtual ~IRankConfig() = default;
    // rankLevel is 1-based; levels outside the list give its first or last sprite.
    virtual std::string GetRankSprite(int32_t rankLevel) const = 0;
};

}  // namespace oudiro

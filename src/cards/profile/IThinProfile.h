#pragma once

#include <cstdint>
#include <optional>

#include "cards/profile/RankInfo.h"

namespace oudiro {

// The slice of a profile that other layers may show: the avatar and, when the profile has one, the rank.
class IThinProfile {
public:
    virtual ~IThinProfile() = default;
    virtual int32_t avatarID() const = 0;
    // Absent when the profile has no rank record.
    virtual std::optional<RankInfo> rankInfo() const = 0;
};

}  // namespace oudiro

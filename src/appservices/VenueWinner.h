#pragma once

#include <cstdint>
#include <string>

#include "appservices/TimeSpan.h"
#include "encoding/DateTime.h"

namespace oudiro {

// A winner of a special venue, named for a day after the win.
struct VenueWinner {
    static constexpr TimeSpan expireSpan = std::chrono::hours(24);

    std::string name;
    int32_t avatarID = 0;
    DateTime expiresIn;

    VenueWinner() = default;
    // Expires one day after the server's current time.
    VenueWinner(std::string friendlyUserName, int32_t avatarID);
};

}  // namespace oudiro

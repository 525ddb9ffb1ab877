#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "appservices/IVenue.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/VenueRecords.h"

namespace oudiro {

// A player who left a running match. While `abandonedState` is empty the player may come back to
// `playerSeat`; once it is set the result has been booked with that outcome and the record only
// keeps the seat closed to newcomers.
class AbandonedPlayer {
public:
    AbandonedPlayer(std::int32_t seat, std::shared_ptr<IVenue> playerVenue,
                    std::shared_ptr<Profile> playerProfile)
        : playerSeat(seat), venue(std::move(playerVenue)), profile(std::move(playerProfile)) {}

    std::int32_t playerSeat;
    std::shared_ptr<IVenue> venue;
    std::shared_ptr<Profile> profile;
    std::optional<EndVenueOutcome> abandonedState;
};

}  // namespace oudiro

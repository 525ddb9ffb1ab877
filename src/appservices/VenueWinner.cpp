/*
 * Gives a new winner an expiry 24 hours after the time NetworkTime::ServerTime() returns during
 * construction.
 */
#include "appservices/VenueWinner.h"

#include "appservices/NetworkTime.h"

namespace oudiro {

VenueWinner::VenueWinner(std::string friendlyUserName, int32_t avatarID)
    : name(std::move(friendlyUserName)),
      avatarID(avatarID),
      expiresIn(AddTime(NetworkTime::ServerTime(), expireSpan)) {}

}  // namespace oudiro

// The game's venue type for the matchmaker, in a file of its own: the economy services' headers
// bring in the cloud's account records, which the server's own headers do not meet.

#include "TrixVenues.h"

#include "gameserver/matchmaking/VenueServiceSource.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro {

std::unique_ptr<IServerVenueSource> MakeTrixVenueSource(APIRequestProvider& provider,
                                                        const std::string& adminToken) {
    return std::make_unique<VenueServiceSource<TrixVenue>>(provider, adminToken);
}

}  // namespace oudiro

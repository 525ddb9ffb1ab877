#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/records/VenueRecords.h"
#include "engine/Event.h"

namespace oudiro {

// The server's venues as the matchmaker reads them: standard, then special, each in the backend's order.
struct ServerVenueSet {
    std::vector<std::shared_ptr<IServerVenue>> StandardVenues;
    std::vector<std::shared_ptr<IServerVenue>> SpecialVenues;
};

// Where the matchmaker gets its venues and asks whether players may start one. The game decides
// the venue type (its matchmaking id); CloudVenueSource serves it from the root's venue service.
class IServerVenueSource {
public:
    virtual ~IServerVenueSource() = default;
    // The venues held now; null before the first load.
    virtual std::shared_ptr<const ServerVenueSet> Current() const = 0;
    // Raised after every load with the new venues.
    virtual Event<const ServerVenueSet&>& OnVenuesLoaded() = 0;
    // Fetches the venues when none are held.
    virtual void Fetch() = 0;
    // While a fetch is under way (the server waits for it before it opens its scopes).
    virtual bool IsFetching() const { return false; }
    // Drops the held venues and fetches them again.
    virtual void Reload() = 0;
    // The backend's answer whether these players may start the venue (a failed-user list).
    virtual std::shared_ptr<TypedAPIRequest<StartVenueResponse>> ValidateStartVenue(
        const IVenue& venue, const std::vector<std::int32_t>& accountIDs) = 0;
};

}  // namespace oudiro

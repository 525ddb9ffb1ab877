#pragma once

#include <cstdint>

#include "appservices/IVenue.h"
#include "cloud/ICloudService.h"
#include "cloud/economy/VenueService.h"
#include "messaging/ClientScope.h"

namespace oudiro {

class ClientMatchmakerScope;

// A game's client match scope as the network service holds it: the one scope the server enters
// for every match, with the venue of the match in progress.
class IClientMatchScope {
public:
    virtual ~IClientMatchScope() = default;
    // The venue of the current match; null before the first match, for an unknown venue, or while
    // the venue collection is not loaded.
    virtual const IVenue* Venue() const = 0;
};

// The base of a game's client match scope over its protocol's sender.
template <class TScopeSender>
class ClientMatchScope : public ClientScope<TScopeSender>, public IClientMatchScope {
public:
    ClientMatchScope(ICloudService& cloudService, ClientMatchmakerScope& matchmakerScope)
        : cloudService(cloudService), matchmakerScope(matchmakerScope) {}

    const IVenue* Venue() const override { return venue; }

    ICloudService& cloudService;
    ClientMatchmakerScope& matchmakerScope;

protected:
    // The game's subclass calls it with the venue id of the match's first signal.
    virtual void InitializeInternal(std::int32_t venueID) {
        IVenueService* venues = cloudService.Venues();
        venue = venues ? venues->GetVenue(venueID) : nullptr;
    }

private:
    const IVenue* venue = nullptr;
};

}  // namespace oudiro

#pragma once

#include <memory>
#include <vector>

#include "cloud/economy/VenueService.h"
#include "gameserver/matchmaking/ServerVenueSource.h"

namespace oudiro {

// The matchmaker's venues from the cloud service root's own venue service (the game's venue type
// comes from the plug-in that made it), so the server holds one venue collection.
//
//   if (auto* venues = cloud.Venues()) source = std::make_unique<CloudVenueSource>(*venues);
class CloudVenueSource final : public IServerVenueSource {
public:
    explicit CloudVenueSource(IVenueService& venueService);
    ~CloudVenueSource() override;
    CloudVenueSource(const CloudVenueSource&) = delete;
    CloudVenueSource& operator=(const CloudVenueSource&) = delete;

    std::shared_ptr<const ServerVenueSet> Current() const override { return current; }
    Event<const ServerVenueSet&>& OnVenuesLoaded() override { return loaded; }
    void Fetch() override;
    bool IsFetching() const override;
    void Reload() override;
    std::shared_ptr<TypedAPIRequest<StartVenueResponse>> ValidateStartVenue(
        const IVenue& venue, const std::vector<std::int32_t>& accountIDs) override;

private:
    using Collection = ITypedCloudCachedObject<IVenueCollection<IServerVenue>>;
    void OnCollection(const Collection::Value& collection);

    IVenueService& service;
    Collection::Callback onCollection;
    std::shared_ptr<const ServerVenueSet> current;
    Event<const ServerVenueSet&> loaded;
};

}  // namespace oudiro

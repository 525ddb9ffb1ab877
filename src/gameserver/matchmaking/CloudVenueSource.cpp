/*
 * Turns the venue service's shared collection into the plain venue set the matchmaker reads. Both
 * a collection already held at construction and later ones arriving through the bound callback
 * pass through OnCollection, which replaces the set and then tells the listeners.
 */
#include "gameserver/matchmaking/CloudVenueSource.h"

namespace oudiro {

CloudVenueSource::CloudVenueSource(IVenueService& venueService) : service(venueService) {
    onCollection = Collection::Callback([this](const Collection::Value& c) { OnCollection(c); });
    service.ServerVenueCollection().BindObject(onCollection, false);
    // No listener can have joined `loaded` yet, so a set taken here is seen through Current()
    // only.
    if (auto held = service.ServerVenueCollection().value()) OnCollection(held);
}

CloudVenueSource::~CloudVenueSource() {
    // The callback captures this, so it must not stay bound after destruction.
    service.ServerVenueCollection().UnbindObject(onCollection);
}

void CloudVenueSource::OnCollection(const Collection::Value& collection) {
    if (!collection) return;
    auto set = std::make_shared<ServerVenueSet>();
    for (const auto& v : collection->GetStandardVenues())
        if (v) set->StandardVenues.push_back(v);
    for (const auto& v : collection->GetSpecialVenues())
        if (v) set->SpecialVenues.push_back(v);
    // A new set replaces the old one instead of changing it, so a holder of the earlier pointer
    // keeps a stable set. It is stored before the event, so listeners calling Current() get the
    // new one.
    current = set;
    loaded.Invoke(*set);
}

void CloudVenueSource::Fetch() {
    auto& collection = service.ServerVenueCollection();
    // Once a set is held, this does nothing.
    if (!current && !collection.isFetching()) collection.Fetch(FetchStyle::Cached);
}

bool CloudVenueSource::IsFetching() const {
    return service.ServerVenueCollection().isFetching();
}

void CloudVenueSource::Reload() {
    service.ServerVenueCollection().SetDirty(true);
}

std::shared_ptr<TypedAPIRequest<StartVenueResponse>> CloudVenueSource::ValidateStartVenue(
    const IVenue& venue, const std::vector<std::int32_t>& accountIDs) {
    return service.ValidateStartVenue(venue, accountIDs);
}

}  // namespace oudiro

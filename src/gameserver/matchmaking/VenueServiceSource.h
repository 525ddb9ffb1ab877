/*
 * Adapts the economy's venue service to the source interface the game server reads its venues
 * from. The service's cached collection reports through a callback, which copies the non-null
 * venues into a new set, stores it as the current one and raises the loaded event. The service
 * acts through an account that is always logged in and carries the administrators' token but has
 * no profile.
 */
#pragma once

// Kept apart from the matchmaker's headers: the economy services' account view brings in the
// cloud's account records.

#include <memory>
#include <string>

#include "cloud/economy/VenueService.h"
#include "gameserver/matchmaking/ServerVenueSource.h"

namespace oudiro {

// The administrators' account as the economy services see it: the server's own requests.
class AdminEconomyAccount final : public IEconomyAccount {
public:
    explicit AdminEconomyAccount(std::string adminToken) : token(std::move(adminToken)) {}
    bool isLoggedIn() const override { return true; }
    std::string AuthToken() const override { return token; }
    std::shared_ptr<Profile> CurrentProfile() override { return nullptr; }
    void RefreshProfile(std::int32_t) override {}
    // Answers at once with an empty result, so a caller waiting for the callback is not left
    // hanging.
    void SearchProfile(const std::vector<std::int32_t>&, ProfilesDelegate onFinish) override {
        if (onFinish) onFinish({});
    }
    Event<>& OnLogInSuccess() override { return logIn; }

private:
    std::string token;
    Event<> logIn;
};

// The venue service of the game's venue type TVenue, with the administrators' token.
//
//   launcher.venueSourceFactory = [](APIRequestProvider& p, const std::string& token) {
//       return std::make_unique<VenueServiceSource<TrixVenue>>(p, token);
//   };
template <class TVenue>
class VenueServiceSource final : public IServerVenueSource {
public:
    VenueServiceSource(APIRequestProvider& provider, const std::string& adminToken)
        : account(adminToken), service(provider, account, false) {
        onCollection = typename CloudCachedObject<typename VenueService<TVenue>::Collection>::Callback(
            [this](const std::shared_ptr<typename VenueService<TVenue>::Collection>& collection) {
                // A null collection changes nothing: the set loaded earlier stays current and no
                // event is raised.
                if (!collection) return;
                auto set = std::make_shared<ServerVenueSet>();
                for (const auto& v : collection->StandardVenues)
                    if (v) set->StandardVenues.push_back(v);
                for (const auto& v : collection->SpecialVenues)
                    if (v) set->SpecialVenues.push_back(v);
                // Stored before the event, so a listener that calls Current() sees the new set.
                // Holders of the old pointer keep their set unchanged, since a fresh one is built
                // each time.
                current = set;
                loaded.Invoke(*set);
            });
        service.VenueCollectionObject().BindObject(onCollection, false);
    }
    // The callback captures this, so it must be unbound before the members go away.
    ~VenueServiceSource() override { service.VenueCollectionObject().UnbindObject(onCollection); }

    std::shared_ptr<const ServerVenueSet> Current() const override { return current; }
    Event<const ServerVenueSet&>& OnVenuesLoaded() override { return loaded; }
    void Fetch() override {
        // Does nothing once a set is loaded or while a fetch is running, so repeated calls are
        // cheap; Reload has no such check.
        if (!current && !service.VenueCollectionObject().isFetching())
            service.VenueCollectionObject().Fetch(FetchStyle::Cached);
    }
    void Reload() override { service.VenueCollectionObject().SetDirty(true); }
    std::shared_ptr<TypedAPIRequest<StartVenueResponse>> ValidateStartVenue(
        const IVenue& venue, const std::vector<std::int32_t>& accountIDs) override {
        return service.ValidateStartVenue(venue, accountIDs);
    }
    VenueService<TVenue>& Service() { return service; }

private:
    // Must stay declared before service, whose constructor receives it: members are initialised in
    // declaration order.
    AdminEconomyAccount account;
    VenueService<TVenue> service;
    typename CloudCachedObject<typename VenueService<TVenue>::Collection>::Callback onCollection;
    std::shared_ptr<const ServerVenueSet> current;
    Event<const ServerVenueSet&> loaded;
};

}  // namespace oudiro

/*
 * Holds the venue list as one cached collection, offers it to screens and to the game server
 * through two typed views, and builds the requests that start, end and edit venues. A fetch splits
 * the backend's page into standard and special venues; with automatic winners on, each collection
 * update then starts a pass over the ended special venues. Winner ids become names and avatars
 * through a profile search, and the result is written into the venue objects themselves before the
 * collection is cached again. The venues are shared by pointer, so both views show the change. Raw
 * venue pointers handed out here remain owned by the collection.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appservices/NetworkTime.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/economy/IEconomyAccount.h"
#include "cloud/records/VenueRecords.h"
#include "runtime/Task.h"

namespace oudiro {

// The venue collection seen with venues of an interface type (IVenue for screens, IServerVenue
// for the game server). The lists are the collection's own venues; the tag parameter only tells
// the views of one collection apart.
template <class T>
class IVenueCollection {
public:
    using List = std::vector<std::shared_ptr<T>>;
    virtual ~IVenueCollection() = default;
    // C++ cannot overload on the return type alone, so the unused pointer parameter separates the
    // two views inherited by VenueCollection. The null default exists only on this interface; a
    // call on the concrete collection has to pass a typed pointer.
    virtual List GetStandardVenues(const T* = nullptr) const = 0;
    virtual List GetSpecialVenues(const T* = nullptr) const = 0;
    virtual List GetAllVenues(const T* = nullptr) const = 0;
};

// The backend's venues split into standard and special ones, each in the backend's order. Its
// disk copy holds "StandardVenues" and "SpecialVenues".
template <class TVenue>
class VenueCollection : public IVenueCollection<IVenue>, public IVenueCollection<IServerVenue> {
public:
    // Fill both lists before the first call to AllVenues, because later additions do not reach its
    // stored copy.
    std::vector<std::shared_ptr<TVenue>> StandardVenues;
    std::vector<std::shared_ptr<TVenue>> SpecialVenues;

    // The standard venues followed by the special ones; built on first read and kept.
    const std::vector<std::shared_ptr<TVenue>>& AllVenues() const {
        // With three standard and two special venues the result holds the standard ones at 0 to 2
        // and the special ones at 3 and 4. The first call writes the mutable members although the
        // method is const, so it counts as a write when threads share the collection.
        if (!allBuilt) {
            all = StandardVenues;
            all.insert(all.end(), SpecialVenues.begin(), SpecialVenues.end());
            allBuilt = true;
        }
        return all;
    }

    // Each call of these views builds a new vector, but its pointers share the collection's
    // venues. Editing a venue is therefore seen everywhere, while adding to or sorting the
    // returned list changes nothing here.
    IVenueCollection<IVenue>::List GetStandardVenues(const IVenue*) const override {
        return As<IVenue>(StandardVenues);
    }
    IVenueCollection<IVenue>::List GetSpecialVenues(const IVenue*) const override {
        return As<IVenue>(SpecialVenues);
    }
    IVenueCollection<IVenue>::List GetAllVenues(const IVenue*) const override {
        return As<IVenue>(AllVenues());
    }
    IVenueCollection<IServerVenue>::List GetStandardVenues(const IServerVenue*) const override {
        return As<IServerVenue>(StandardVenues);
    }
    IVenueCollection<IServerVenue>::List GetSpecialVenues(const IServerVenue*) const override {
        return As<IServerVenue>(SpecialVenues);
    }
    IVenueCollection<IServerVenue>::List GetAllVenues(const IServerVenue*) const override {
        return As<IServerVenue>(AllVenues());
    }

    // The combined list is deliberately absent from the table: it can be rebuilt from the two
    // stored ones. The table itself is built once, on first use.
    static const RecordTable<VenueCollection>& Fields() {
        static const auto table = RecordTable<VenueCollection>()
                                      .Member("StandardVenues", &VenueCollection::StandardVenues)
                                      .Member("SpecialVenues", &VenueCollection::SpecialVenues);
        return table;
    }

private:
    template <class T>
    static std::vector<std::shared_ptr<T>> As(const std::vector<std::shared_ptr<TVenue>>& venues) {
        // Relies on the implicit conversion between shared pointers, so TVenue must derive
        // publicly from both IVenue and IServerVenue.
        return {venues.begin(), venues.end()};
    }

    mutable std::vector<std::shared_ptr<TVenue>> all;
    mutable bool allBuilt = false;
};

// The venue service as the matchmaker, the match scopes and the screens see it.
class IVenueService {
public:
    virtual ~IVenueService() = default;
    // The cached collection seen by screens and by the game server; both views pass the one
    // collection object through.
    virtual ITypedCloudCachedObject<IVenueCollection<IVenue>>& VenueCollection() = 0;
    virtual ITypedCloudCachedObject<IVenueCollection<IServerVenue>>& ServerVenueCollection() = 0;
    // Looks only in the collection already loaded and never starts a fetch; FetchVenue is the one
    // to use when the list may still be missing.
    virtual IServerVenue* GetVenue(std::int32_t venueID) = 0;
    virtual void FetchVenue(std::int32_t venueID, std::function<void(IServerVenue*)> onFinished) = 0;
    virtual std::shared_ptr<Task<bool>> PatchVenue(const Venue& venue) = 0;
    virtual std::shared_ptr<Task<bool>> PostNewVenue(const Venue& venue) = 0;
    // Checking and starting share one request body; a check has no match seed and sends -1 in its
    // place.
    virtual std::shared_ptr<TypedAPIRequest<StartVenueResponse>> ValidateStartVenue(
        const IVenue& venue, const std::vector<std::int32_t>& accountIDs) = 0;
    virtual std::shared_ptr<TypedAPIRequest<StartVenueResponse>> PostStartVenue(
        const IVenue& venue, std::int32_t seed, const std::vector<std::int32_t>& accountIDs) = 0;
    virtual void UpdateWinners(IVenue& venue, std::function<void()> onFetched) = 0;
    virtual std::shared_ptr<APIRequest> PostEndVenue(const IVenue& venue, std::int32_t seed,
                                                     const std::vector<UserMatchResult>& matchResults) = 0;
    virtual std::shared_ptr<TypedAPIRequest<MultiVenueResponse>> PostStartMultiVenue(
        const StartMultiVenueData& data) = 0;
    virtual std::shared_ptr<TypedAPIRequest<MultiVenueResponse>> PostEndMultiVenue(
        const EndMultiVenueData& data) = 0;
};

// Keeps the backend's venue list (the first page of 50, by level then cost) as one cached object,
// fills in the winners of special venues whose period has ended and builds the match requests.
// TVenue is the game's venue (a Venue with a record table inheriting Venue::Fields()).
//
//   VenueService<TrixVenue> venues(provider, account, false);
//   venues.FetchVenue(3, [](IServerVenue* v) { ... });
template <class TVenue>
class VenueService : public IVenueService {
public:
    using Collection = oudiro::VenueCollection<TVenue>;

    VenueService(APIRequestProvider& requestProvider, IEconomyAccount& accountService,
                 bool autoFetchVenueWinners)
        : provider(requestProvider), account(accountService) {
        // The service's own address is captured here and in the winners callback, which is why
        // copying is deleted below.
        _venueCollection.FetchObjectAction = [this](auto done) { GetAndPopulateVenues(std::move(done)); };
        venueCollectionView = _venueCollection.template CreateProxyObject<IVenueCollection<IVenue>>(
            [](const std::shared_ptr<Collection>& c) {
                return std::shared_ptr<IVenueCollection<IVenue>>(c);
            });
        serverVenueCollectionView =
            _venueCollection.template CreateProxyObject<IVenueCollection<IServerVenue>>(
                [](const std::shared_ptr<Collection>& c) {
                    return std::shared_ptr<IVenueCollection<IServerVenue>>(c);
                });
        if (autoFetchVenueWinners) {
            // The callback is kept as a member so that the destructor can unbind the very same
            // one.
            onVenuesUpdated = typename CloudCachedObject<Collection>::Callback(
                [this](const std::shared_ptr<Collection>&) { FetchVenueWinners(false); });
            _venueCollection.BindObject(onVenuesUpdated, false);
        }
    }
    ~VenueService() override {
        _venueCollection.UnbindObject(onVenuesUpdated);
        // The views unbind themselves from the collection, so they go first.
        serverVenueCollectionView.reset();
        venueCollectionView.reset();
    }
    VenueService(const VenueService&) = delete;
    VenueService& operator=(const VenueService&) = delete;

    CloudCachedObject<Collection>& VenueCollectionObject() { return _venueCollection; }
    ITypedCloudCachedObject<IVenueCollection<IVenue>>& VenueCollection() override {
        return *venueCollectionView;
    }
    ITypedCloudCachedObject<IVenueCollection<IServerVenue>>& ServerVenueCollection() override {
        return *serverVenueCollectionView;
    }

    IServerVenue* GetVenue(std::int32_t venueID) override {
        // The local shared pointer keeps the collection alive during the search only. The returned
        // pointer is valid while a collection still holds that venue, so it should not be kept
        // across a refetch.
        auto value = _venueCollection.value();
        if (!_venueCollection.hasValue() || !value) return nullptr;
        // Standard venues are searched first, so they win if an id occurs in both lists.
        for (const auto& v : value->StandardVenues)
            if (v && v->id() == venueID) return v.get();
        for (const auto& v : value->SpecialVenues)
            if (v && v->id() == venueID) return v.get();
        return nullptr;
    }

    void FetchVenue(std::int32_t venueID, std::function<void(IServerVenue*)> onFinished) override {
        // The cached object keeps the callback until it has run.
        typename CloudCachedObject<Collection>::Callback callback(
            [venueID, onFinished](const std::shared_ptr<Collection>& value) {
                // Stays null when there is no collection or no venue with the id, so the receiver
                // must check it. The collection is held while onFinished runs, which makes the
                // pointer usable inside that call.
                IServerVenue* found = nullptr;
                if (value)
                    for (const auto& v : value->AllVenues())
                        if (v && v->id() == venueID) {
                            found = v.get();
                            break;
                        }
                if (onFinished) onFinished(found);
            });
        _venueCollection.Fetch(callback, FetchStyle::Cached);
    }

    std::shared_ptr<Task<bool>> PatchVenue(const Venue& venue) override {
        auto task = Task<bool>::Create();
        auto request = provider.Patch(venue.url(), account.AuthToken());
        // The payload is made from the venue's differences, whereas PostNewVenue sends the
        // complete JSON form. Neither of them touches the cached collection or its disk copy, so a
        // refetch is needed to see the backend's state.
        request->SetObjectDiffPayload(venue);
        request->ContinueWith([task](const APIResponse& r) {
            if (r.isSuccess) {
                task->FinishWithSuccess(true);
            } else {
                task->FinishWithFail(r.GetFailureReason());
            }
        });
        return task;
    }

    std::shared_ptr<Task<bool>> PostNewVenue(const Venue& venue) override {
        auto task = Task<bool>::Create();
        auto request = provider.Post(CloudUrls::Venue(provider.CurrentApp), account.AuthToken());
        request->SetObjectPayload(CloudJson(venue.ToJsonForm()));
        request->ContinueWith(task);
        return task;
    }

    std::shared_ptr<TypedAPIRequest<StartVenueResponse>> ValidateStartVenue(
        const IVenue& venue, const std::vector<std::int32_t>& accountIDs) override {
        return StartRequest(CloudUrls::ValidateVenueStart(provider.CurrentApp), venue, -1, accountIDs);
    }

    std::shared_ptr<TypedAPIRequest<StartVenueResponse>> PostStartVenue(
        const IVenue& venue, std::int32_t seed, const std::vector<std::int32_t>& accountIDs) override {
        return StartRequest(CloudUrls::VenueStart(provider.CurrentApp), venue, seed, accountIDs);
    }

    std::shared_ptr<APIRequest> PostEndVenue(const IVenue& venue, std::int32_t seed,
                                             const std::vector<UserMatchResult>& matchResults) override {
        auto request = provider.Post(CloudUrls::VenueEnd(provider.CurrentApp), account.AuthToken());
        // The venue is named by its path with a leading slash, not by its number.
        request->AddPayloadParameter("venue", "/" + CloudUrls::VenueByID(provider.CurrentApp, venue.id()));
        request->AddPayloadParameter("seed", seed);
        // The results travel as one JSON string, not as an array.
        request->AddPayloadParameter("match_result", CloudJson(matchResults).dump());
        return request;
    }

    std::shared_ptr<TypedAPIRequest<MultiVenueResponse>> PostStartMultiVenue(
        const StartMultiVenueData& data) override {
        auto request = provider.Post<MultiVenueResponse>(CloudUrls::VenueStartMulti(provider.CurrentApp),
                                                         account.AuthToken());
        request->SetObjectPayload(data);
        return request;
    }

    std::shared_ptr<TypedAPIRequest<MultiVenueResponse>> PostEndMultiVenue(
        const EndMultiVenueData& data) override {
        auto request = provider.Post<MultiVenueResponse>(CloudUrls::VenueEndMulti(provider.CurrentApp),
                                                         account.AuthToken());
        request->SetObjectPayload(data);
        return request;
    }

    void UpdateWinners(IVenue& venue, std::function<void()> onFetched) override {
        // Only winners that were loaded before and have since expired are searched again. An empty
        // list is reported as finished at once and is left to FetchVenueWinners.
        const auto winners = venue.specialWinners();
        if (!winners.empty() && AnyExpired(winners)) {
            FetchWinners(venue, std::move(onFetched), true);
            return;
        }
        if (onFetched) onFetched();
    }

    void FetchVenueWinners(bool forceUpdateWinners) {
        auto value = _venueCollection.value();
        if (!value) return;
        // Shared by the completions, because they run after this method and its locals are gone.
        auto pending = std::make_shared<std::int32_t>(0);
        auto completion = [this, pending] {
            // A venue without a valid first winner id completes at once: the count may then go
            // below zero and no save follows in that pass.
            if ((*pending)-- == 1) SaveVenueCache();
        };
        for (const auto& venue : value->SpecialVenues) {
            if (!venue || !venue->IsSpecialVenueEnded()) continue;
            const auto winners = venue->specialWinners();
            // Venues whose winners are present and current are skipped unless the caller forces
            // the update, so repeating the pass does not repeat their searches.
            if (!forceUpdateWinners && !winners.empty() && !AnyExpired(winners)) continue;
            if (FetchWinners(*venue, completion, false)) ++*pending;
        }
    }

    // False (nothing called) for a venue that is not special; false after calling onFetched when
    // the first winner id is not a number; true once the profile search is under way.
    bool FetchWinners(IVenue& venue, std::function<void()> onFetched, bool saveToDisk) {
        if (!venue.isSpecialVenue()) return false;
        std::int32_t first = 0;
        // Only the first winner is required. ParseInt leaves its output untouched on failure, so a
        // missing second or third id stays 0.
        if (!ParseInt(venue._specialWinnerFirst(), first)) {
            if (onFetched) onFetched();
            return false;
        }
        // Three blank entries stand in while the search runs, so readers find a list of the final
        // length.
        venue.specialWinners(std::vector<VenueWinner>(3));
        std::int32_t second = 0, third = 0;
        ParseInt(venue._specialWinnerSecond(), second);
        ParseInt(venue._specialWinnerThird(), third);
        const std::vector<std::int32_t> ids{first, second, third};
        // The venue lives in the collection, which may be replaced while the search runs.
        auto keep = _venueCollection.value();
        // The venue is captured by reference, and keep protects it only if it belongs to the
        // collection current at this moment. Pass venues taken from that collection, not temporary
        // ones.
        account.SearchProfile(ids, [this, keep, &venue, ids, onFetched,
                                    saveToDisk](const std::vector<std::shared_ptr<Profile>>& profiles) {
            std::vector<VenueWinner> winners(3);
            std::vector<bool> filled(3, false);
            for (const auto& profile : profiles) {
                if (!profile) continue;
                // Profiles are matched by id, since their order in the answer need not follow the
                // ranking. For ids 12, 7, 31 and an answer of 31 then 12, slots 2 and 0 are filled
                // and slot 1 stays open. The break lets one profile fill one slot only.
                for (std::size_t slot = 0; slot < 3; ++slot)
                    if (!filled[slot] && profile->userID() == ids[slot]) {
                        winners[slot] = VenueWinner(profile->friendlyUserName(), profile->avatarID());
                        filled[slot] = true;
                        break;
                    }
            }
            // Winners without a profile get an empty name and avatar 0, so the list keeps three
            // entries and a position still means a rank.
            for (std::size_t slot = 0; slot < 3; ++slot)
                if (!filled[slot]) winners[slot] = VenueWinner("", 0);
            venue.specialWinners(std::move(winners));
            // The caller is told before the save, so changes it makes to the venue in onFetched
            // are part of what is cached.
            if (onFetched) onFetched();
            if (saveToDisk) SaveVenueCache();
        });
        return true;
    }

    void SaveVenueCache() {
        // Takes the collection current now, which may be a newer one than the search started with.
        // With nothing loaded there is nothing to save.
        auto value = _venueCollection.value();
        if (value) _venueCollection.SetCachedObject(value, true);
    }

    // The venue list request: the first 50 venues by level, then cost.
    void GetAndPopulateVenues(typename CloudCachedObject<Collection>::Completion onFetchComplete) {
        auto request =
            provider.Get<ItemPage<TVenue>>(CloudUrls::Venue(provider.CurrentApp), account.AuthToken());
        request->AddPostfix("ordering", "level,cost_in_coins");
        request->AddPostfix("version", "2");
        request->AddPostfix("page_size", "50");
        request->ContinueWithAction([onFetchComplete](bool ok, std::shared_ptr<ItemPage<TVenue>> page) {
            if (!ok || !page) {
                onFetchComplete(false, nullptr);
                return;
            }
            auto collection = std::make_shared<Collection>();
            for (auto& item : page->items) {
                // The flag picks the target list, and the order within each list is kept: standard
                // A, special B, standard C gives A, C and B. The std::move is only a cast until
                // push_back runs, so the pointer is still valid when isSpecialVenue is asked.
                auto venue = std::make_shared<TVenue>(std::move(item));
                (venue->isSpecialVenue() ? collection->SpecialVenues : collection->StandardVenues)
                    .push_back(std::move(venue));
            }
            onFetchComplete(true, collection);
        });
    }

private:
    static bool AnyExpired(const std::vector<VenueWinner>& winners) {
        // The time is read once so that all winners are judged against the same moment. The
        // comparison is strict: an expiry of 100 ticks still counts at 100 and has passed at 101.
        const DateTime now = NetworkTime::ServerTime();
        return std::any_of(winners.begin(), winners.end(),
                           [&](const VenueWinner& w) { return w.expiresIn.ticks < now.ticks; });
    }
    // Accepts text only if the whole of it is a number in the 32-bit range, and writes the output
    // only on success, which FetchWinners depends on for its zero defaults.
    static bool ParseInt(const std::string& text, std::int32_t& out) {
        if (text.empty()) return false;
        try {
            std::size_t used = 0;
            long long v = std::stoll(text, &used);
            // "12a" stops after two of three characters and is refused. "3000000000" fits a long
            // long but exceeds INT32_MAX, so it is refused here rather than cut down by the cast.
            if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // The shared body of ValidateStartVenue and PostStartVenue, which differ only in path and
    // seed; a change to the payload here affects both.
    std::shared_ptr<TypedAPIRequest<StartVenueResponse>> StartRequest(
        const std::string& path, const IVenue& venue, std::int32_t seed,
        const std::vector<std::int32_t>& accountIDs) {
        auto request = provider.Post<StartVenueResponse>(path, account.AuthToken());
        request->SetObjectPayload(
            StartVenueData(&venue, CloudUrls::VenueByID(provider.CurrentApp, venue.id()), seed, accountIDs));
        return request;
    }

    APIRequestProvider& provider;
    IEconomyAccount& account;
    // Declared before the two views, so it is also destroyed after them, as they need it in order
    // to unbind.
    CloudCachedObject<Collection> _venueCollection;
    std::unique_ptr<CloudCachedObjectProxy<Collection, IVenueCollection<IVenue>>> venueCollectionView;
    std::unique_ptr<CloudCachedObjectProxy<Collection, IVenueCollection<IServerVenue>>>
        serverVenueCollectionView;
    typename CloudCachedObject<Collection>::Callback onVenuesUpdated;
};

}  // namespace oudiro

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "appservices/TimeSpan.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/records/ClubhallRecords.h"

namespace oudiro {

// Picks the entry to evict: the smallest expiry span, the first met in the map's own order
// winning among equals. As every entry carries the cache's span, that is the map's first entry:
// neither age nor use counts.
template <class Map>
typename Map::iterator CacheEvictionVictim(Map& map) {
    auto victim = map.begin();
    for (auto it = map.begin(); it != map.end(); ++it) {
        auto span = it->second->expiresIn().value_or(TimeSpan::max());
        auto best = victim->second->expiresIn().value_or(TimeSpan::max());
        if (span < best) victim = it;
    }
    return victim;
}

// The profile cache as services and screens use it: a user's profile through its shared entry.
class IProfileCache {
public:
    using Callback = ITypedCloudCachedObject<Profile>::Callback;
    virtual ~IProfileCache() = default;
    virtual void GetProfile(int32_t userID, Callback onFetchSuccess) = 0;
    virtual std::shared_ptr<ITypedCloudCachedObject<Profile>> GetProfileCachedObject(int32_t userID) = 0;
};

// One cached object per user id, each expiring after a fixed span and without automatic fetch; at
// most maxProfilesCached - 1 entries remain after a lookup. The entries hold the game's profile
// seen as a Profile (the account service reads the game's type through its ProfileType).
template <class TProfile>
class ProfileCache : public IProfileCache {
    static_assert(std::is_same_v<TProfile, Profile>, "entries hold the game's profile as a Profile");

public:
    using Entry = CloudCachedObject<TProfile>;
    using Callback = typename Entry::Callback;
    using Profiles = std::vector<std::shared_ptr<TProfile>>;
    // The account service's profile read: calls done with the profile, or null when none came.
    using FindProfile =
        std::function<void(int32_t userID, std::function<void(std::shared_ptr<TProfile>)> done)>;
    // The account service's search of several users: calls done with the profiles found, or with
    // null when the search failed.
    using SearchProfiles = std::function<void(const std::vector<int32_t>& ids,
                                              std::function<void(std::shared_ptr<Profiles>)> done)>;

    ProfileCache(FindProfile findProfile, TimeSpan profilesExpireIn, int32_t maxProfilesCached,
                 SearchProfiles searchProfiles = nullptr)
        : find(std::make_shared<FindProfile>(std::move(findProfile))),
          search(std::move(searchProfiles)),
          _profilesExpireIn(profilesExpireIn),
          _maxProfilesCached(maxProfilesCached < 1 ? 1 : maxProfilesCached) {}

    // The held profile at once while it is younger than the span, else a fetch and the callback at
    // its completion (with no profile when it failed).
    void GetProfile(int32_t userID, Callback onFetchSuccess) override {
        GetEntry(userID)->Fetch(std::move(onFetchSuccess), FetchStyle::Cached);
    }

    // The entry for the user, made when missing; then eviction down to below the capacity, which
    // may take the entry just made: it keeps working on its own but is no longer shared.
    std::shared_ptr<ITypedCloudCachedObject<Profile>> GetProfileCachedObject(int32_t userID) override {
        return GetEntry(userID);
    }
    std::shared_ptr<Entry> GetEntry(int32_t userID) {
        auto it = _profiles.find(userID);
        std::shared_ptr<Entry> entry = it != _profiles.end() ? it->second : CacheProfile(userID);
        while (!_profiles.empty() && static_cast<int64_t>(_profiles.size()) >= _maxProfilesCached)
            _profiles.erase(CacheEvictionVictim(_profiles));
        return entry;
    }

    // One search for several users: each profile found goes into a fresh entry of its user (an
    // older entry's listeners hear nothing more), without eviction; then onFetchSuccess with the
    // profiles found (none after a failed search).
    void GetProfiles(const std::vector<int32_t>& ids, std::function<void(const Profiles&)> onFetchSuccess) {
        if (!search) {
            if (onFetchSuccess) onFetchSuccess({});
            return;
        }
        std::weak_ptr<FindProfile> alive = find;
        search(ids, [this, alive, onFetchSuccess](std::shared_ptr<Profiles> found) {
            if (!alive.lock()) return;  // the cache is gone
            if (found)
                for (const auto& profile : *found)
                    if (profile) CacheProfile(profile->userID())->SetCachedObject(profile, false);
            if (onFetchSuccess) onFetchSuccess(found ? *found : Profiles{});
        });
    }

    std::size_t size() const { return _profiles.size(); }
    bool Contains(int32_t userID) const { return _profiles.count(userID) != 0; }

private:
    std::shared_ptr<Entry> CacheProfile(int32_t userID) {
        std::weak_ptr<FindProfile> routine = find;
        auto entry = std::make_shared<Entry>(
            false,
            [routine, userID](typename Entry::Completion done) {
                auto f = routine.lock();
                if (!f || !*f) {
                    done(false, nullptr);
                    return;
                }
                (*f)(userID, [done](std::shared_ptr<TProfile> profile) {
                    if (profile)
                        done(true, std::move(profile));
                    else
                        done(false, nullptr);
                });
            },
            _profilesExpireIn);
        _profiles[userID] = entry;
        return entry;
    }

    std::shared_ptr<FindProfile> find;
    SearchProfiles search;
    std::map<int32_t, std::shared_ptr<Entry>> _profiles;
    TimeSpan _profilesExpireIn;
    int32_t _maxProfilesCached;
};

// The one Clubhall cache of the process (Shared(): 5 minutes, 100 entries), made on first use so
// that profile and member records reach their Clubhall without a Clubhall service. The service
// installs the fetcher; without one, entries fail their fetch.
class ClubhallCache {
public:
    using Entry = CloudCachedObject<Clubhall>;
    using Callback = Entry::Callback;
    // The Clubhall service's read of a Clubhall with its members: done with the record or null.
    using Fetcher =
        std::function<void(int32_t clubhallID, std::function<void(std::shared_ptr<Clubhall>)> done)>;
    using MemberSorter = std::function<void(std::vector<ClubhallMember>&)>;

    ClubhallCache(TimeSpan clubhallExpireIn, int32_t maxClubhallsCached);

    static ClubhallCache& Shared();

    // The sorter defaults to ClubhallMemberComesBefore; currentClubhallID gives the id of the
    // player's own Clubhall.
    void SetFetcher(Fetcher fetcher, MemberSorter sorter = nullptr,
                    std::function<int32_t()> currentClubhallID = nullptr);

    // A held record younger than the span at once, and in every case the refetched one.
    void GetClubhall(int32_t clubhallID, Callback onFetchSuccess);
    std::shared_ptr<Entry> GetClubhallCachedObject(int32_t clubhallID);
    // The entry of the player's own Clubhall; null while no service has said which that is.
    std::shared_ptr<Entry> GetCurrentClubhallCachedObject();
    // Puts the record into the cache under its own id; an absent record is ignored (null).
    std::shared_ptr<Entry> AddToCache(const std::shared_ptr<Clubhall>& clubhall);

    std::size_t size() const { return _clubhalls.size(); }
    bool Contains(int32_t clubhallID) const { return _clubhalls.count(clubhallID) != 0; }

private:
    struct Routines {
        Fetcher fetch;
        MemberSorter sort;
        std::function<int32_t()> currentClubhallID;
    };

    std::shared_ptr<Entry> AddToCache(const std::shared_ptr<Clubhall>& clubhall, int32_t clubhallID);
    void CacheCleanup();
    std::shared_ptr<Entry> MakeEntry(int32_t clubhallID);

    std::shared_ptr<Routines> routines = std::make_shared<Routines>();
    std::map<int32_t, std::shared_ptr<Entry>> _clubhalls;
    TimeSpan _clubhallExpireIn;
    int32_t _maxClubhallsCached;
};

}  // namespace oudiro

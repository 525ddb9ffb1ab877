/*
 * Keeps Clubhall records in one shared entry per id, and creates an entry on the first request for
 * it. Lookups of unknown ids and records delivered from elsewhere both pass through AddToCache,
 * which makes room before it inserts. Entries reach the fetcher and sorter through a weak
 * reference to the shared routines, so they may outlive the cache.
 */
#include "cloud/records/RecordCaches.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/EngineLog.h"

namespace oudiro {

// A capacity of 0 or less becomes 1, so there is room for the entry being added.
ClubhallCache::ClubhallCache(TimeSpan clubhallExpireIn, int32_t maxClubhallsCached)
    : _clubhallExpireIn(clubhallExpireIn),
      _maxClubhallsCached(maxClubhallsCached < 1 ? 1 : maxClubhallsCached) {}

ClubhallCache& ClubhallCache::Shared() {
    static ClubhallCache cache(std::chrono::minutes(5), 100);
    return cache;
}

// Changes the shared routines in place, so entries handed out earlier use the new fetcher at their
// next fetch.
void ClubhallCache::SetFetcher(Fetcher fetcher, MemberSorter sorter,
                               std::function<int32_t()> currentClubhallID) {
    routines->fetch = std::move(fetcher);
    routines->currentClubhallID = std::move(currentClubhallID);
    if (!sorter) {
        sorter = [](std::vector<ClubhallMember>& members) {
            std::sort(members.begin(), members.end(), [](const ClubhallMember& a, const ClubhallMember& b) {
                return ClubhallMemberComesBefore(a, b);
            });
        };
    }
    routines->sort = std::move(sorter);
}

void ClubhallCache::GetClubhall(int32_t clubhallID, Callback onFetchSuccess) {
    GetClubhallCachedObject(clubhallID)->Fetch(std::move(onFetchSuccess), FetchStyle::CachedAndRefetch);
}

std::shared_ptr<ClubhallCache::Entry> ClubhallCache::GetClubhallCachedObject(int32_t clubhallID) {
    auto it = _clubhalls.find(clubhallID);
    if (it != _clubhalls.end()) return it->second;
    // The new entry holds no record until a fetch or a later AddToCache brings one.
    return AddToCache(nullptr, clubhallID);
}

std::shared_ptr<ClubhallCache::Entry> ClubhallCache::GetCurrentClubhallCachedObject() {
    if (!routines->currentClubhallID) return nullptr;
    return GetClubhallCachedObject(routines->currentClubhallID());
}

std::shared_ptr<ClubhallCache::Entry> ClubhallCache::AddToCache(const std::shared_ptr<Clubhall>& clubhall) {
    if (!clubhall) return nullptr;
    return AddToCache(clubhall, clubhall->id);
}

std::shared_ptr<ClubhallCache::Entry> ClubhallCache::AddToCache(const std::shared_ptr<Clubhall>& clubhall,
                                                                int32_t clubhallID) {
    // Runs before the insertion, so the map never exceeds its capacity: at 100 of 100 entries one
    // goes, and the new one makes 100 again.
    CacheCleanup();
    std::shared_ptr<Entry> chosen = MakeEntry(clubhallID);
    // An entry already cached for the id is reused, so its holders see the new record. Filling in
    // the members changes the caller's record itself.
    if (clubhall) {
        auto it = _clubhalls.find(clubhallID);
        if (it != _clubhalls.end()) {
            chosen = it->second;
            // A record sent without members keeps the member list the cache already has.
            if (!clubhall->members && chosen->value() && chosen->value()->members)
                clubhall->members = chosen->value()->members;
        }
        chosen->SetCachedObject(clubhall, false);
    }
    chosen->expiresIn(_clubhallExpireIn);
    _clubhalls[clubhallID] = chosen;
    return chosen;
}

// Stops one below the capacity to leave a place free. An evicted entry lives on for whoever still
// holds it.
void ClubhallCache::CacheCleanup() {
    while (!_clubhalls.empty() && static_cast<int64_t>(_clubhalls.size()) >= _maxClubhallsCached)
        _clubhalls.erase(CacheEvictionVictim(_clubhalls));
}

std::shared_ptr<ClubhallCache::Entry> ClubhallCache::MakeEntry(int32_t clubhallID) {
    std::weak_ptr<Routines> weak = routines;
    return std::make_shared<Entry>(
        false,
        [weak, clubhallID](Entry::Completion done) {
            // Locked at fetch time, not at creation; with the cache gone or no fetcher installed,
            // the fetch fails at once.
            auto r = weak.lock();
            if (!r || !r->fetch) {
                done(false, nullptr);
                return;
            }
            // The entry completes exactly once, whatever the sort does and however often the
            // fetcher answers: a lost completion would leave it fetching for the session.
            auto completed = std::make_shared<bool>(false);
            r->fetch(clubhallID, [weak, done, completed](std::shared_ptr<Clubhall> record) {
                if (*completed) return;
                *completed = true;
                if (!record) {
                    done(false, nullptr);
                    return;
                }
                // Locked again because the answer may come after the cache has gone; the record is
                // then delivered unsorted.
                auto rr = weak.lock();
                if (rr && rr->sort && record->members) {
                    try {
                        rr->sort(*record->members);
                    } catch (const std::exception& e) {
                        // A failed sort costs only the order: the record is still delivered as a
                        // success.
                        EngineLog::Error(std::string("Could not sort the Clubhall's members: ") + e.what());
                    }
                }
                done(true, std::move(record));
            });
        },
        _clubhallExpireIn);
}

}  // namespace oudiro

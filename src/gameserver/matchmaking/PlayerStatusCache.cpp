/*
 * Keeps player statuses by user id and counts match players per venue kind, fed by the join, leave
 * and destroy events of tracked matches.
 */
#include "gameserver/matchmaking/PlayerStatusCache.h"

#include "appservices/IVenue.h"

namespace oudiro {

void PlayerStatusCache::SetPlayerStatus(std::int32_t userID, PlayerOnlineStatus status) {
    statuses[userID] = status;
}

PlayerOnlineStatus PlayerStatusCache::GetPlayerStatus(std::int32_t userID) const {
    auto it = statuses.find(userID);
    // An unknown id reads as Offline without an entry being created for it.
    return it == statuses.end() ? PlayerOnlineStatus::Offline : it->second;
}

void PlayerStatusCache::ClearSpecificPlayerStatus(std::int32_t userID, PlayerOnlineStatus status) {
    auto it = statuses.find(userID);
    if (it != statuses.end() && it->second == status) statuses.erase(it);
}

void PlayerStatusCache::TrackVenuePlayers(IServerMatchScope& match) {
    // Tracking must begin before the first player is seated, as earlier joins are not counted
    // afterwards. Both handlers ask the match for its venue at event time and skip the count when
    // it has none.
    Tracking& t = tracked[&match];
    t.joined = match.OnPlayerJoined().Add([this](IServerMatchScope& m, const FeltboxUser&) {
        if (auto venue = m.Venue()) Match_OnPlayerJoined(*venue);
    });
    t.left = match.OnPlayerLeft().Add([this](IServerMatchScope& m, const FeltboxUser&, bool) {
        if (auto venue = m.Venue()) Match_OnPlayerLeft(*venue);
    });
    t.destroyed = match.OnMatchDestroyed().Add([this](IServerMatchScope& m) { UntrackVenuePlayers(m); });
}

void PlayerStatusCache::Match_OnPlayerJoined(const IVenue& matchVenue) {
    if (auto index = GetTrixVenueIndex(matchVenue)) ++counts[*index];
}

void PlayerStatusCache::Match_OnPlayerLeft(const IVenue& matchVenue) {
    if (auto index = GetTrixVenueIndex(matchVenue)) --counts[*index];
}

std::optional<std::size_t> PlayerStatusCache::GetTrixVenueIndex(const IVenue& venue) {
    std::int32_t id = venue.UniqueMatchmakingID();
    if (id < 0 || id > 15) return std::nullopt;
    // Id 3 stays 3, id 8 becomes 0 and id 15 becomes 7, so the result fits the 8 counters.
    if (id > 7) id -= 8;
    return static_cast<std::size_t>(id);
}

}  // namespace oudiro

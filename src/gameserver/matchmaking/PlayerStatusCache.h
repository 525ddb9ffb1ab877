#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "gameserver/IServerMatchScope.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"

namespace oudiro {

// Where every online player is (in the matchmaker or in a match; an absent id is Offline) and how
// many players sit in matches of each of the 8 venue kinds. One per server process, main thread only.
class PlayerStatusCache {
public:
    static constexpr std::size_t VenueKinds = 8;

    explicit PlayerStatusCache(std::size_t capacity = 1000) { statuses.reserve(capacity); }

    void SetPlayerStatus(std::int32_t userID, PlayerOnlineStatus status);
    PlayerOnlineStatus GetPlayerStatus(std::int32_t userID) const;
    void ClearPlayerStatus(std::int32_t userID) { statuses.erase(userID); }
    // Removes the entry only when it holds exactly `status`.
    void ClearSpecificPlayerStatus(std::int32_t userID, PlayerOnlineStatus status);
    PlayerStatusCollection GetPlayerStatuses(const std::vector<std::int32_t>& userIDs) const {
        return PlayerStatusCollection(userIDs, *this);
    }
    std::size_t Count() const { return statuses.size(); }

    const std::array<std::int32_t, VenueKinds>& onlinePlayerCount() const { return counts; }
    void onlinePlayerCount(const std::array<std::int32_t, VenueKinds>& value) { counts = value; }
    std::vector<std::int32_t> OnlinePlayerCountArray() const { return {counts.begin(), counts.end()}; }

    // Counts the match's players from its join and leave events until it is destroyed.
    void TrackVenuePlayers(IServerMatchScope& match);
    void UntrackVenuePlayers(IServerMatchScope& match) { tracked.erase(&match); }
    bool IsTracking(const IServerMatchScope& match) const { return tracked.count(&match) != 0; }

    // A seated player adds one to the counter of its match venue's kind, a leaving one subtracts one.
    void Match_OnPlayerJoined(const IVenue& matchVenue);
    void Match_OnPlayerLeft(const IVenue& matchVenue);

    // The venue's UniqueMatchmakingID, minus 8 when above 7, so ranked and friendly venues of one
    // style and team setting share a counter. None for an id outside 0-15: such venues are not counted.
    static std::optional<std::size_t> GetTrixVenueIndex(const IVenue& venue);

private:
    std::unordered_map<std::int32_t, PlayerOnlineStatus> statuses;
    std::array<std::int32_t, VenueKinds> counts{};
    struct Tracking {
        ScopedSubscription joined, left, destroyed;
    };
    std::unordered_map<const IServerMatchScope*, Tracking> tracked;
};

}  // namespace oudiro

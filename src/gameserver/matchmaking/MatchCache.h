#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gameserver/IServerMatchScope.h"

namespace oudiro {

// The rejoin record of one player: the match that keeps its place and the venue it entered with.
struct MatchJoinParameters {
    IServerMatchScope* Match = nullptr;
    std::shared_ptr<IVenue> Venue;
};

// Which match still holds a place for each player who was seated (at most one record per
// player: its last match), and per match the players recorded for it. A record and a match's
// list always agree: seating a player in a new match moves it out of the old match's list, and a
// removal for one match never touches a record that names another, so a player seated in B keeps
// its way back into B whatever happens to A. One per server process, main thread only.
class MatchCache : public IMatchCache {
public:
    const std::unordered_map<std::int32_t, MatchJoinParameters>& QueuedUserParams() const { return records; }
    const std::unordered_map<const IServerMatchScope*, std::vector<std::int32_t>>& MatchQueues() const {
        return queues;
    }

    void QueueUser(IServerMatchScope& match, std::int32_t userID, std::shared_ptr<IVenue> venue) override;
    bool TryGetQueuedUser(std::int32_t userID, MatchJoinParameters& joinParams) const;
    // Sends the peer back to its recorded match, which takes it over from `currentScope` and gives
    // it its seat; false without a record. The record stays.
    bool RedirectQueuedUserToMatch(const std::shared_ptr<FeltboxPeer>& peer,
                                   IServerScopeOf<FeltboxPeer>& currentScope);
    // Removes the user from the match's list, and its record when that names this match.
    void UnqueueUser(IServerMatchScope& match, std::int32_t userID) override;
    // Removes the records of the match's users that name it, then the list.
    void ClearMatchQueue(IServerMatchScope& match) override;
    bool MatchContainsAnyQueuedUsers(IServerMatchScope& match) const override;

private:
    void RemoveFromList(const IServerMatchScope* match, std::int32_t userID);

    std::unordered_map<std::int32_t, MatchJoinParameters> records;
    std::unordered_map<const IServerMatchScope*, std::vector<std::int32_t>> queues;
};

}  // namespace oudiro

/*
 * Keeps two indexes in step: user to match, and match to users. QueueUser and the removals change
 * both, while lookup and redirect read the user's record. Matches are held as plain pointers that
 * the cache does not own, so a match has to clear its queue before it is destroyed.
 */
#include "gameserver/matchmaking/MatchCache.h"

#include <algorithm>

namespace oudiro {

void MatchCache::QueueUser(IServerMatchScope& match, std::int32_t userID, std::shared_ptr<IVenue> venue) {
    auto old = records.find(userID);
    // If user 7 moves from A to B, 7 leaves A's list here, and a later ClearMatchQueue(A) does not
    // touch the record naming B.
    if (old != records.end() && old->second.Match != &match) RemoveFromList(old->second.Match, userID);
    auto list = queues.find(&match);
    if (list == queues.end()) {
        list = queues.emplace(&match, std::vector<std::int32_t>()).first;
        // Without a venue, or with a maximum below 1, room for one user is reserved.
        list->second.reserve(static_cast<std::size_t>(std::max(venue ? venue->MaxPlayers() : 0, 1)));
    }
    // Queuing the same user again adds no second entry, but the record below still takes the new
    // venue.
    if (std::find(list->second.begin(), list->second.end(), userID) == list->second.end())
        list->second.push_back(userID);
    records[userID] = MatchJoinParameters{&match, std::move(venue)};
}

bool MatchCache::TryGetQueuedUser(std::int32_t userID, MatchJoinParameters& joinParams) const {
    auto it = records.find(userID);
    if (it == records.end()) return false;
    joinParams = it->second;
    return true;
}

bool MatchCache::RedirectQueuedUserToMatch(const std::shared_ptr<FeltboxPeer>& peer,
                                           IServerScopeOf<FeltboxPeer>& currentScope) {
    // A missing peer, a peer without a user and a user without a record all give false, and the
    // peer stays where it is.
    auto user = peer ? peer->user() : nullptr;
    if (!user) return false;
    auto it = records.find(user->userID());
    if (it == records.end() || !it->second.Match) return false;
    MatchJoinParameters params = it->second;  // the match may change the records while seating
    params.Match->AddPeerToMatch(peer, params.Venue, currentScope);
    return true;
}

void MatchCache::UnqueueUser(IServerMatchScope& match, std::int32_t userID) {
    auto it = records.find(userID);
    if (it != records.end() && it->second.Match == &match) records.erase(it);
    // Runs even when the record names another match, so this match's list is cleaned either way.
    RemoveFromList(&match, userID);
}

void MatchCache::ClearMatchQueue(IServerMatchScope& match) {
    auto list = queues.find(&match);
    if (list == queues.end()) return;
    for (std::int32_t userID : list->second) {
        auto it = records.find(userID);
        if (it != records.end() && it->second.Match == &match) records.erase(it);
    }
    queues.erase(list);
}

bool MatchCache::MatchContainsAnyQueuedUsers(IServerMatchScope& match) const {
    auto list = queues.find(&match);
    // Removing the last user leaves an empty list in the map, so finding the list is not enough.
    return list != queues.end() && !list->second.empty();
}

void MatchCache::RemoveFromList(const IServerMatchScope* match, std::int32_t userID) {
    auto list = queues.find(match);
    if (list == queues.end()) return;
    list->second.erase(std::remove(list->second.begin(), list->second.end(), userID), list->second.end());
}

}  // namespace oudiro

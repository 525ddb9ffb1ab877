#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/records/AccountRecords.h"
#include "gameserver/FeltboxUser.h"
#include "messaging/NetworkPeer.h"

namespace oudiro {

// One player connection on the game server: the messaging peer with the backend profile fetched at
// authentication, the player's public card and the backend requests started on its behalf.
class FeltboxPeer : public NetworkPeer {
public:
    std::shared_ptr<Profile> profile;
    // An authentication of this connection is waiting for the backend.
    bool authenticationPending = false;
    // The frame clock when it entered the authentication scope.
    float enteredAuthAt = 0;
    // The token the player proved at authentication, for what the server asks on the player's own
    // behalf (its friend list). A secret: never logged or shown.
    std::string cloudToken;
    // The player's friend records as last read with its own token. Each friend event is checked
    // against a read made after it arrived.
    struct FriendList {
        std::vector<std::int32_t> userIDs;  // accepted friends, sorted
        // Every relation (accepted, asked, asking) of the last read and of the read before it, sorted:
        // a change of friendship is told to the other player even when it just ended the relation.
        std::vector<std::int32_t> relatedIDs;
        std::vector<std::int32_t> previousRelatedIDs;
        bool read = false;
        bool reading = false;
        float readAt = 0;
        float readAskedAt = -1;
        // Relays the read under way answers, and those that came during it and wait for the next:
        // event and target user.
        std::vector<std::pair<std::int32_t, std::int32_t>> waiting;
        std::vector<std::pair<std::int32_t, std::int32_t>> next;
    } friends;

    std::string playerName() const { return profile ? profile->userName() : std::string(); }
    bool hasProfile() const { return profile != nullptr; }
    // Only a full profile (one with a balance) counts.
    bool IsAuthenticated() const { return profile && profile->balance; }
    // Built from the profile when first asked for, then kept. Null without a profile.
    std::shared_ptr<FeltboxUser> user();

    void AuthenticatePeer(std::shared_ptr<Profile> newProfile);

    // Kept until it completes (then dropped from the list) or until cancelled.
    void AddPendingRequest(const std::shared_ptr<BaseAPIRequest>& request);
    // False when there is none; otherwise cancels them from the last to the first.
    bool CancelAllPendingRequests();
    std::size_t NumPendingRequests() const { return pendingRequests ? pendingRequests->size() : 0; }

    // "[FeltboxPeer: address=..., playerName=name (id), duration=...]" for an authenticated peer.
    std::string ToString() const;

private:
    std::shared_ptr<FeltboxUser> kept;
    // Shared with the completion handlers, which may outlive the peer.
    std::shared_ptr<std::vector<std::shared_ptr<BaseAPIRequest>>> pendingRequests;
};

}  // namespace oudiro

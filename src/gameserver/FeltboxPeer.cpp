/*
 * Ties a player's public card and its backend requests to one connection. The card is built from
 * the profile and cached, while the request list is shared with completion handlers through weak
 * references. A handler may therefore run after the peer is gone, and then does nothing.
 */
#include "gameserver/FeltboxPeer.h"

#include <algorithm>

#include <fmt/format.h>

namespace oudiro {

std::shared_ptr<FeltboxUser> FeltboxPeer::user() {
    if (!kept && profile) kept = std::make_shared<FeltboxUser>(*profile);
    return kept;
}

void FeltboxPeer::AuthenticatePeer(std::shared_ptr<Profile> newProfile) {
    profile = std::move(newProfile);
    // Replaced together with the profile, since user() would otherwise go on returning the card of
    // the former one.
    kept = profile ? std::make_shared<FeltboxUser>(*profile) : nullptr;
}

void FeltboxPeer::AddPendingRequest(const std::shared_ptr<BaseAPIRequest>& request) {
    if (!request) return;
    if (!pendingRequests) {
        pendingRequests = std::make_shared<std::vector<std::shared_ptr<BaseAPIRequest>>>();
        pendingRequests->reserve(2);
    }
    pendingRequests->push_back(request);
    std::weak_ptr<BaseAPIRequest> weak = request;
    std::weak_ptr<std::vector<std::shared_ptr<BaseAPIRequest>>> weakList = pendingRequests;
    // A strong capture of the request could make it own itself through its own handler.
    request->ContinueWith([weakList, weak] {
        auto list = weakList.lock();
        auto done = weak.lock();
        if (!list || !done) return;
        list->erase(std::remove(list->begin(), list->end(), done), list->end());
    });
}

bool FeltboxPeer::CancelAllPendingRequests() {
    if (!pendingRequests || pendingRequests->empty()) return false;
    // Moved out first, so that a handler run by Cancel erases from the emptied list and not from
    // the one being walked.
    auto requests = std::move(*pendingRequests);
    pendingRequests->clear();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) (*it)->Cancel();
    return true;
}

std::string FeltboxPeer::ToString() const {
    if (IsAuthenticated())
        return fmt::format("[FeltboxPeer: address={}, playerName={} ({}), duration={}]", ipAddress(),
                           profile->userName(), profile->userID(), ConnectionDuration());
    return fmt::format("[FeltboxPeer: address={}, playerName=Unknown], duration={}", ipAddress(),
                       ConnectionDuration());
}

}  // namespace oudiro

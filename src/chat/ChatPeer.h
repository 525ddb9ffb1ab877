#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>

#include "cloud/records/AccountRecords.h"
#include "messaging/NetworkPeer.h"

namespace oudiro {

// One chat connection on the chat server: the messaging peer with the account and profile the
// backend gave for its token, once authenticated.
class ChatPeer : public NetworkPeer {
public:
    std::shared_ptr<Account> account;
    std::shared_ptr<Profile> profile;
    int32_t clientVersion = 0;
    // An authentication of this connection is waiting for the backend.
    bool authenticationPending = false;
    // Seconds (on the engine's clock) of this peer's latest chat texts and of its other signals
    // that make the server send or ask something, for the rate limits.
    std::deque<double> recentMessages;
    std::deque<double> recentRelays;
    // When the peer last entered the Auth scope (engine seconds).
    double enteredAuthAt = 0;
    // Relays that ask the backend something, waiting for its answer.
    int pendingChecks = 0;
    // Clubhalls this player has an open request or invitation with, as the backend reported it
    // with this player's token or a member of that Clubhall relayed it; at most MaxPendingClubhalls.
    std::set<int32_t> pendingClubhalls;
    static constexpr size_t MaxPendingClubhalls = 64;
    // The Clubhall whose invitation this peer accepted, until it is placed again after its
    // new authentication.
    int32_t acceptedClubhall = 0;

    void Initialize(std::shared_ptr<Account> newAccount, std::shared_ptr<Profile> newProfile,
                    int32_t newClientVersion) {
        account = std::move(newAccount);
        profile = std::move(newProfile);
        clientVersion = newClientVersion;
    }
    bool IsAuthenticated() const { return account && profile; }
    int32_t userID() const { return account ? account->userID : 0; }

    // One more event in `times` if fewer than `max` fall within the last `window` seconds.
    static bool TakeAllowance(std::deque<double>& times, size_t max, double window, double now) {
        while (!times.empty() && now - times.front() >= window) times.pop_front();
        if (times.size() >= max) return false;
        times.push_back(now);
        return true;
    }
};

}  // namespace oudiro

#pragma once

#include <cstdint>
#include <deque>
#include <memory>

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
    // Seconds (on the engine's clock) of this peer's latest chat texts, for the rate limit.
    std::deque<double> recentMessages;
    // Relays that ask the backend something, waiting for its answer.
    int pendingChecks = 0;

    void Initialize(std::shared_ptr<Account> newAccount, std::shared_ptr<Profile> newProfile,
                    int32_t newClientVersion) {
        account = std::move(newAccount);
        profile = std::move(newProfile);
        clientVersion = newClientVersion;
    }
    bool IsAuthenticated() const { return account && profile; }
    int32_t userID() const { return account ? account->userID : 0; }
};

}  // namespace oudiro

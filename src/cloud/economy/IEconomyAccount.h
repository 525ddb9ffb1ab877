#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/records/AccountRecords.h"
#include "engine/Event.h"

namespace oudiro {

// What the economy services need of the account service: whether a player is signed in, the
// token their requests carry, the own profile, the profile refresh, the search of profiles by
// user id and the log-in event. The game's cloud service hands its account service over as this.
class IEconomyAccount {
public:
    using ProfilesDelegate = std::function<void(const std::vector<std::shared_ptr<Profile>>&)>;

    virtual ~IEconomyAccount() = default;
    virtual bool isLoggedIn() const = 0;
    // The current account's token; empty while signed out.
    virtual std::string AuthToken() const = 0;
    // The signed-in player's profile; null while there is none.
    virtual std::shared_ptr<Profile> CurrentProfile() = 0;
    // Refetches the own profile (`flags` is a sum of ProfileFlags; BaseFields | Balance |
    // Statistics | Products is the complete refresh).
    virtual void RefreshProfile(std::int32_t flags) = 0;
    // The profiles of these user ids; an empty list on failure.
    virtual void SearchProfile(const std::vector<std::int32_t>& userIDs, ProfilesDelegate onFinish) = 0;
    virtual Event<>& OnLogInSuccess() = 0;
};

constexpr std::int32_t CompleteProfileRefresh = 1 | 2 | 4 | 8;

}  // namespace oudiro

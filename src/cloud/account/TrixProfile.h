#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIResponse.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/StoreRecords.h"

namespace oudiro {

// The profile of the backend's legacy profile path.
class LegacyProfile {
public:
    struct ProfileUser {
        std::string userName;
        std::int32_t id = 0;
        std::string country;
        bool isGuest = false;
        bool isActive = false;
        static const RecordTable<ProfileUser>& Fields();
    };

    std::shared_ptr<ProfileUser> userAcc;
    std::string profileUrl;
    std::int32_t xp = 0;
    std::int32_t globalRankScore = 0;
    std::int32_t coins = 0;
    std::int32_t avatarID = 0;
    std::int32_t friendsCount = 0;
    std::int32_t challengesCount = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::vector<Product> products;
    float lastUpdateTime = 0;

    std::int32_t id() const;
    // Same id, xp, coins, wins and losses.
    bool Equals(const LegacyProfile& other) const;

    static const RecordTable<LegacyProfile>& Fields();
};

// The seven Trix statistics both profile forms carry.
struct TrixStatistics {
    std::int32_t tricksFirst = 0;
    std::int32_t tricksSecond = 0;
    std::int32_t tricksThird = 0;
    std::int32_t tricksFourth = 0;
    std::int32_t teamWins = 0;
    std::int32_t teamLosses = 0;
    std::int32_t eloScore = 0;
};

class TrixLegacyProfile : public LegacyProfile, public TrixStatistics {
public:
    static const RecordTable<TrixLegacyProfile>& Fields();
};

// The Trix game's player profile: a Profile with the Trix statistics.
class TrixProfile : public Profile, public TrixStatistics {
public:
    TrixProfile() = default;
    // The legacy conversion; the rank level comes from the shared star-rank ladder (level 1
    // without one).
    explicit TrixProfile(const TrixLegacyProfile& legacy);

    static const RecordTable<TrixProfile>& Fields();
};

class TrixLegacyProfileConverter {
public:
    // None for a failed or unreadable reply.
    static std::shared_ptr<Profile> Convert(const APIResponse& profileResponse);
};

}  // namespace oudiro

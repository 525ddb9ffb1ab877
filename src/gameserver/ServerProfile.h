#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "gameserver/FeltboxUser.h"

namespace oudiro {

// A player's rank as the backend keeps it.
struct ServerRankInfo {
    std::int32_t score = 0;
    std::int32_t rankLevel = 0;
    std::int32_t seasonID = 0;
};

// The fields of the backend profile that the server reads; it changes them in memory only. The
// balance is present only in a profile read with that player's own token.
struct Profile {
    struct Balance {
        std::int32_t coins = 0;
        std::int32_t gems = 0;
    };
    std::int32_t userID = 0;
    std::string userName;
    std::string friendlyUserName;
    bool isGuest = false;
    std::int32_t avatarID = 0;
    std::int32_t xp = 0;
    std::int32_t level = 0;
    ServerRankInfo rankInfo;
    std::optional<Balance> balance;

    // Null when the JSON is not a profile with a user id; members of the wrong type keep defaults.
    static std::shared_ptr<Profile> FromJson(const nlohmann::json& j);
};

}  // namespace oudiro

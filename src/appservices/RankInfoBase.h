#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace oudiro {

// The stored rank fields of a player, the base of the backend's rank record.
// JSON keys: "score", "rank_level", "season_id", "is_active".
class RankInfoBase {
public:
    virtual ~RankInfoBase() = default;

    int32_t score = 0;
    int32_t rankLevel = 1;
    int32_t seasonID = 0;
    bool isActive = true;
};

void to_json(nlohmann::json& j, const RankInfoBase& rank);
// Missing or null keys keep the defaults.
void from_json(const nlohmann::json& j, RankInfoBase& rank);

}  // namespace oudiro

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "appservices/ILevelConfig.h"

namespace oudiro {

// The Trix level table: entry i of xpRequired (ascending) is the experience at which level i + 1
// ends and level i + 2 begins; the last entry is the most experience a player can have, so rewards
// are capped there.
//   LevelStructure levels({100, 300, 600});
//   levels.GetLevel(150);               // 2
//   levels.GetMaxXPReward(590, 50);     // 10
class LevelStructure : public ILevelConfig {
public:
    explicit LevelStructure(std::vector<int32_t> xpRequired);

    const std::vector<int32_t>& xpRequired() const { return thresholds; }
    int32_t MaxLevel() const { return static_cast<int32_t>(thresholds.size()) + 1; }
    int32_t MaxXP() const { return thresholds.empty() ? 0 : thresholds.back(); }

    int32_t GetLevel(int32_t xp) const override { return GetLevelInfo(xp).level; }
    LevelRangeInfo GetLevelInfo(int32_t experience) const override;
    // The reward, or what is left up to MaxXP when xp + reward would pass it (never below 0).
    int32_t GetMaxXPReward(int32_t xp, int32_t reward) const;
    // xp + addXP, at most MaxXP.
    int32_t AddXP(int32_t xp, int32_t addXP) const;

    // {"xpRequired": [250, 600, ...]}: a non-empty list of positive, strictly ascending numbers
    // ("$comment" aside, no other key). Null with `error` set otherwise.
    static std::shared_ptr<const LevelStructure> FromJson(const nlohmann::json& j, std::string& error);

private:
    std::vector<int32_t> thresholds;
};

}  // namespace oudiro

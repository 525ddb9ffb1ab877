/*
 * Turns an ascending list of experience thresholds into level bands and capped rewards. FromJson
 * checks a table before building the object, and the lookups depend on the order it enforces:
 * GetLevelInfo stops at the first threshold above the experience, and MaxXP takes the last entry
 * as the cap.
 */
#include "appservices/LevelStructure.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

namespace oudiro {

LevelStructure::LevelStructure(std::vector<int32_t> xpRequired) : thresholds(std::move(xpRequired)) {}

LevelRangeInfo LevelStructure::GetLevelInfo(int32_t experience) const {
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        // With {100, 300, 600}, 150 stops at i = 1 and gives level 2 with the band 100 to 299;
        // exactly 100 is level 2 already.
        if (experience < thresholds[i])
            return LevelRangeInfo(static_cast<int32_t>(i) + 1, experience, i == 0 ? 0 : thresholds[i - 1],
                                  thresholds[i] - 1);
    }
    const int32_t top = MaxXP();
    // FromJson refuses INT32_MAX as a threshold, so top + 1 still fits.
    return LevelRangeInfo(MaxLevel(), experience, top, top + 1);
}

int32_t LevelStructure::GetMaxXPReward(int32_t xp, int32_t reward) const {
    const int64_t max = MaxXP();
    if (int64_t{xp} + reward <= max) return reward;
    // With a cap of 600, 590 plus 50 yields 10, and an xp of 650 yields 0 instead of -50.
    return static_cast<int32_t>(std::max<int64_t>(0, max - xp));
}

int32_t LevelStructure::AddXP(int32_t xp, int32_t addXP) const {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{xp} + addXP, MaxXP()));
}

std::shared_ptr<const LevelStructure> LevelStructure::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "the level table is not an object";
        return nullptr;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "xpRequired" && key != "$comment") {
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    const auto list = j.find("xpRequired");
    if (list == j.end() || !list->is_array() || list->empty()) {
        error = "\"xpRequired\" must be a non-empty list";
        return nullptr;
    }
    std::vector<int32_t> thresholds;
    for (const auto& entry : *list) {
        if (!entry.is_number_integer() || entry.get<int64_t>() <= 0 ||
            entry.get<int64_t>() >= std::numeric_limits<int32_t>::max()) {
            error = "\"xpRequired\" holds " + entry.dump() + ", not a positive experience value";
            return nullptr;
        }
        const auto value = static_cast<int32_t>(entry.get<int64_t>());
        // An equal entry is refused too, as it would create a level that no experience value
        // reaches.
        if (!thresholds.empty() && value <= thresholds.back()) {
            error = "\"xpRequired\" is not ascending at " + std::to_string(value);
            return nullptr;
        }
        thresholds.push_back(value);
    }
    return std::make_shared<LevelStructure>(std::move(thresholds));
}

}  // namespace oudiro

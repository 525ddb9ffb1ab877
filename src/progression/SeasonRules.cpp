/*
 * Matches rank levels to reward bands and works out what the season screens display, without
 * touching any screen object. Band lookups walk the list in order and return pointers into the
 * caller's vector, which must stay alive and unchanged while they are used. IsOwnBand is the one
 * inclusive test behind both the previous-season lookup and the reward cell plan.
 */
#include "progression/SeasonRules.h"

#include <fmt/format.h>

namespace oudiro::SeasonRules {

// The upper bound is exclusive: with bands 1-5 and 5-10, level 5 earns the second here, while
// GetRewardForRank returns the first.
const SeasonReward* EndedSeasonReward(const std::vector<SeasonReward>& rewards, int32_t rankLevel) {
    for (const auto& reward : rewards)
        if (reward.rankLevelFrom <= rankLevel && rankLevel < reward.rankLevelTo) return &reward;
    return nullptr;
}

bool IsOwnBand(const SeasonReward& reward, int32_t rankLevel) {
    return reward.rankLevelFrom <= rankLevel && rankLevel <= reward.rankLevelTo;
}

const SeasonReward* GetRewardForRank(const std::vector<SeasonReward>& rewards, int32_t rankLevel) {
    for (const auto& reward : rewards)
        if (IsOwnBand(reward, rankLevel)) return &reward;
    return nullptr;
}

std::string BandLabel(const SeasonReward& reward, RankStructureVersion& ranks) {
    auto scoreOf = [&](int32_t level) {
        const SeasonRank* rank = ranks.GetSeasonRank(level);
        return rank ? rank->rankScore : 0;
    };
    const int32_t from = scoreOf(reward.rankLevelFrom);
    if (reward.rankLevelFrom == ranks.GetMaxRankLevel()) return fmt::format("{0}+", from);
    // The range ends one point below the score of the level after the band: if that level starts
    // at 500, the label ends in 499.
    return fmt::format("{0} - {1}", from, scoreOf(reward.rankLevelTo + 1) - 1);
}

RewardCellPlan PlanRewardCells(const std::vector<SeasonReward>& rewards, int32_t rankLevel) {
    RewardCellPlan plan;
    for (auto it = rewards.rbegin(); it != rewards.rend(); ++it) {
        const bool own = IsOwnBand(*it, rankLevel);
        // Read before the push, so the size is the index this cell is about to get.
        if (own) plan.scrollTo = plan.cells.size();
        plan.cells.push_back(&*it);
        plan.own.push_back(own);
    }
    return plan;
}

std::vector<bool> SeparatorVisibility(const std::vector<GridChild>& children,
                                      const std::string& separatorName) {
    std::vector<bool> visible(children.size(), false);
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t pending = none;
    bool seenElement = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].name == separatorName) {
            pending = i;
            continue;
        }
        visible[i] = children[i].active;
        // A hidden element keeps the pending separator, which a later one may replace: in A,
        // separator, hidden B, separator, C only the second separator shows.
        if (!children[i].active) continue;
        if (seenElement && pending != none) visible[pending] = true;
        pending = none;
        seenElement = true;
    }
    return visible;
}

SliderValues SeasonSlider(int32_t score, int32_t minRankScore, int32_t maxRankScore) {
    SliderValues v;
    v.progress = score - minRankScore;
    v.span = maxRankScore - minRankScore;
    v.text = fmt::format("{0}/{1}", v.progress, v.span);
    return v;
}

bool SliderRestartsFromZero(std::optional<int32_t> lastShownRankLevel, float currentValue, int32_t progress,
                            int32_t rankLevel) {
    if (!lastShownRankLevel) return true;
    // Moving from 80 in one rank to 10 in another restarts at 0, but a drop from 80 to 10 within
    // the same rank slides back.
    return currentValue > static_cast<float>(progress) && *lastShownRankLevel != rankLevel;
}

}  // namespace oudiro::SeasonRules

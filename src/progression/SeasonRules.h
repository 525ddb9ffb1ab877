#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cloud/records/SeasonRecords.h"

namespace oudiro {

// The season screens' choices that need no screen: which reward band a rank earns, how a band is
// labelled and which bands belong to the player. Kept apart so they read as a table in tests.
namespace SeasonRules {

// The band a rank level was paid for at the end of a season: the first, in list order, with
// rankLevelFrom <= level < rankLevelTo.
const SeasonReward* EndedSeasonReward(const std::vector<SeasonReward>& rewards, int32_t rankLevel);

// The band beside a previous-season top player: the first, in list order, whose bounds hold the
// player's rank level, both included (a top band "14-14" must reach the top players).
const SeasonReward* GetRewardForRank(const std::vector<SeasonReward>& rewards, int32_t rankLevel);

// A band is the player's own when the rank level lies within it, both bounds included.
bool IsOwnBand(const SeasonReward& reward, int32_t rankLevel);

// The golden-card range of a band: "{0}+" for the top band, else "{0} - {1}" from the rank scores
// of the band's first level and of the level after its last, minus one.
std::string BandLabel(const SeasonReward& reward, RankStructureVersion& ranks);

// The reward cells in the order they are made (last band first) and the index of the cell to
// scroll to: the last made own one, or none. The cells point into `rewards`.
struct RewardCellPlan {
    std::vector<const SeasonReward*> cells;
    std::vector<bool> own;
    std::optional<std::size_t> scrollTo;
};
RewardCellPlan PlanRewardCells(const std::vector<SeasonReward>& rewards, int32_t rankLevel);

// A reward grid's siblings in order: which stay visible. Separators are shown only between two
// visible elements (the last separator before each visible element after the first).
struct GridChild {
    std::string name;
    bool active = false;
};
std::vector<bool> SeparatorVisibility(const std::vector<GridChild>& children,
                                      const std::string& separatorName);

// The season slider's numbers: progress within the rank band and the band's span.
struct SliderValues {
    int32_t progress = 0;
    int32_t span = 0;
    std::string text;  // "{progress}/{span}"
};
SliderValues SeasonSlider(int32_t score, int32_t minRankScore, int32_t maxRankScore);

// Whether the slider starts again from 0 before its tween: nothing was shown yet, or the value
// would go back while a different rank level is now shown.
bool SliderRestartsFromZero(std::optional<int32_t> lastShownRankLevel, float currentValue, int32_t progress,
                            int32_t rankLevel);

}  // namespace SeasonRules

}  // namespace oudiro

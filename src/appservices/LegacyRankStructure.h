#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "appservices/IRankConfig.h"
#include "appservices/RankStructInfo.h"

namespace oudiro {

// The rank ladder of the shared configuration and the rule by which a ranked match changes a
// player's stars. Made only through Create or FromJson, which refuse a ladder the rules would index
// out of range (no ranks, or fewer win rewards than the four finishing places).
//
//   auto ladder = LegacyRankStructure::Create({{10, "R1"}, {20, "R2"}, {30, "R3"}}, {10, 0, -5, -10});
//   ladder->GetRank(35).RankNumber == 3
class LegacyRankStructure : public IRankConfig {
public:
    struct Rank {
        int32_t starsRequired = 0;
        std::string sprite;
    };

    static constexpr size_t FinishPlaces = 4;

    static std::vector<int32_t> DefaultWinRewards() { return {10, 0, -5, -10}; }

    // error, when given, receives the reason of a refusal.
    static std::optional<LegacyRankStructure> Create(std::vector<Rank> ranks,
                                                     std::vector<int32_t> winRewards = DefaultWinRewards(),
                                                     std::string* error = nullptr);
    // {"ranks": [{"starsRequired": 10, "sprite": "…"}, …], "winRewards": [10, 0, -5, -10]};
    // a missing "winRewards" takes the default.
    static std::optional<LegacyRankStructure> FromJson(const nlohmann::json& json,
                                                       std::string* error = nullptr);

    const std::vector<Rank>& ranks() const { return rankList; }
    // By zero-based finishing place.
    const std::vector<int32_t>& winRewards() const { return rewards; }

    int32_t MaxRank() const { return static_cast<int32_t>(rankList.size()); }
    int32_t MaxStars() const { return rankList.back().starsRequired - 1; }

    RankStructInfo GetRank(int32_t stars) const;
    int32_t CalculateScoreChange(int32_t zeroIndexFinishPlace, int32_t stars, bool isTeamMode) const;
    // The opponents' average is not used.
    int32_t CalculateNewScore(int32_t finishPlace, int32_t stars, float opponentAverageStars,
                              bool isTeamMode) const;

    std::string GetRankSprite(int32_t rankLevel) const override;

private:
    LegacyRankStructure(std::vector<Rank> ranks, std::vector<int32_t> winRewards)
        : rankList(std::move(ranks)), rewards(std::move(winRewards)) {}

    std::vector<Rank> rankList;
    std::vector<int32_t> rewards;
};

}  // namespace oudiro

/*
 * Maps a star count to a rank and works out how many stars a match result adds or takes. FromJson
 * ends in Create, which refuses an empty ladder or too few rewards, so the lookups index both
 * lists without testing for that. Score changes start from GetRank, are computed in 64 bits and
 * are clamped to int32.
 */
#include "appservices/LegacyRankStructure.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

namespace oudiro {
namespace {

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::optional<LegacyRankStructure> Refuse(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

}  // namespace

std::optional<LegacyRankStructure> LegacyRankStructure::Create(std::vector<Rank> ranks,
                                                               std::vector<int32_t> winRewards,
                                                               std::string* error) {
    if (ranks.empty()) return Refuse(error, "The rank ladder has no ranks");
    // The team rule reads the last-place reward at index 3.
    if (winRewards.size() < FinishPlaces)
        return Refuse(error, "The rank ladder needs a win reward for each of the four places");
    return LegacyRankStructure(std::move(ranks), std::move(winRewards));
}

std::optional<LegacyRankStructure> LegacyRankStructure::FromJson(const nlohmann::json& json,
                                                                 std::string* error) {
    if (!json.is_object()) return Refuse(error, "The rank ladder is not a JSON object");
    std::vector<Rank> ranks;
    // The defaults stand only when the key is absent; a winRewards that is present must be an
    // array of numbers, or the ladder is refused.
    std::vector<int32_t> winRewards = DefaultWinRewards();
    try {
        for (const auto& entry : json.at("ranks")) {
            Rank rank;
            rank.starsRequired = entry.at("starsRequired").get<int32_t>();
            if (auto it = entry.find("sprite"); it != entry.end() && !it->is_null())
                rank.sprite = it->get<std::string>();
            ranks.push_back(std::move(rank));
        }
        if (auto it = json.find("winRewards"); it != json.end()) winRewards = it->get<std::vector<int32_t>>();
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = std::string("The rank ladder could not be read: ") + e.what();
        return std::nullopt;
    }
    return Create(std::move(ranks), std::move(winRewards), error);
}

RankStructInfo LegacyRankStructure::GetRank(int32_t stars) const {
    size_t index = 0;
    int32_t minimum = 0;
    for (const Rank& rank : rankList) {
        // Stopping at the first larger value relies on starsRequired rising along the list.
        if (rank.starsRequired > stars) break;
        // The top rank is never passed: stars beyond it stay there.
        if (index + 1 < rankList.size()) {
            minimum = rank.starsRequired;
            ++index;
        }
    }
    // starsRequired is the count at which a rank is left for the next. With 10, 30 and 60, 15
    // stars give rank 2 with the range 10 to 29, and 70 stars stay in rank 3 with 30 to 59.
    const Rank& rank = rankList[index];
    return RankStructInfo(static_cast<int32_t>(index) + 1, stars, minimum, rank.starsRequired - 1,
                          rank.sprite);
}

int32_t LegacyRankStructure::CalculateScoreChange(int32_t zeroIndexFinishPlace, int32_t stars,
                                                  bool isTeamMode) const {
    size_t k;
    if (isTeamMode && zeroIndexFinishPlace >= 1) {
        k = 3;  // the losing team takes the last-place reward
    } else if (zeroIndexFinishPlace < 0) {
        k = 0;
    } else {
        // A place beyond the list takes the last reward: with four rewards, place 6 reads index 3.
        k = std::min(static_cast<size_t>(zeroIndexFinishPlace), rewards.size() - 1);
    }
    int64_t reward = rewards[k];
    int64_t rankNumber = GetRank(stars).RankNumber;
    // A reward of -5 at index 3 costs 20 stars in rank 4.
    if (k >= 2) return ClampToInt32(reward * rankNumber);  // losses grow with the rank
    if (rankNumber < MaxRank()) return ClampToInt32(reward);
    // In the top rank a gain stops at MaxStars. With a maximum of 60, a reward of 10 at 55 stars
    // gives 5; at 65 stars the change is -5, which brings the score back to 60.
    return ClampToInt32(std::min(reward, int64_t{MaxStars()} - stars));
}

int32_t LegacyRankStructure::CalculateNewScore(int32_t finishPlace, int32_t stars,
                                               float /*opponentAverageStars*/, bool isTeamMode) const {
    return ClampToInt32(int64_t{stars} + CalculateScoreChange(finishPlace, stars, isTeamMode));
}

std::string LegacyRankStructure::GetRankSprite(int32_t rankLevel) const {
    // Widened before the subtraction, so the smallest int32 cannot overflow. Level 0 gives -1,
    // which is clamped to the first sprite.
    int64_t index = std::clamp<int64_t>(int64_t{rankLevel} - 1, 0, static_cast<int64_t>(rankList.size()) - 1);
    return rankList[static_cast<size_t>(index)].sprite;
}

}  // namespace oudiro

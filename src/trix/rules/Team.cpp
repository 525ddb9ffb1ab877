/*
 * Keeps a running total per entry, so dropping the last entry restores the standing before it:
 * from [0], adding 30 and then -10 gives [0, 30, 20]. After even the opening 0 is removed, adding
 * starts from 0 again.
 */
#include "trix/rules/Team.h"

#include <algorithm>

namespace oudiro {

Team::Team(std::string teamName) : score{0}, name(std::move(teamName)) {}

void Team::AddToScore(int32_t scr) {
    score.push_back(GetLastScore() + scr);
}

int32_t Team::GetLastScore() const {
    return score.empty() ? 0 : score.back();
}

void Team::RemoveLastScore() {
    if (!score.empty()) score.pop_back();
}

int32_t Team::GetScoreAtIndex(int32_t scoreIndex) const {
    if (scoreIndex < 0 || scoreIndex >= GetNumScores()) return -1;
    return score[static_cast<size_t>(scoreIndex)];
}

bool Team::IsPlayerInTeam(const LegacyPlayer* player) const {
    return std::find(playersInTeam.begin(), playersInTeam.end(), player) != playersInTeam.end();
}

}  // namespace oudiro

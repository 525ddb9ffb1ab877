/*
 * Sorts the seats once and walks the standings, giving a seat its index plus one as its place, or
 * in a team game First when it shares the leader's team. With no players the loop never runs, so
 * front() is not reached.
 */
#include "trix/rules/TrixGameResults.h"

#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {

TrixGameResults::TrixGameResults(const std::vector<TrixPlayer*>& players, const TrixOptions& options) {
    std::vector<TrixPlayer*> standings = TrixUtility::GetPlayersSortedByTotalScore(players, options);
    for (size_t i = 0; i < standings.size(); ++i) {
        TrixPlayerRewards rewards;
        if (options.isTeamGame)
            rewards.finishPlace = standings[i]->teamIndex() == standings.front()->teamIndex()
                                      ? FinishPlace::First
                                      : FinishPlace::Second;
        else
            rewards.finishPlace = static_cast<FinishPlace>(static_cast<int32_t>(i) + 1);
        playerResults.insert(standings[i], rewards);
    }
}

}  // namespace oudiro

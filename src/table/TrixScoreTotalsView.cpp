/*
 * Writes the totals under the columns, per player or per side, and holds the sign rule that the
 * score rows use too.
 */
#include "table/TrixScoreTotalsView.h"

#include <string>

#include "appservices/Preferences.h"
#include "trix/driver/ITrixOperationHandler.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

int TrixScoreTotalsView::DisplayScore(int score) {
    // Changes only the shown number: with the preference on, 30 appears as -30.
    return Preferences::Instance().preferGoodPlusScore ? -score : score;
}

void TrixScoreTotalsView::UpdateTotals(ITrixOperationHandler& handler,
                                       const std::vector<TrixPlayer*>& sortedPlayers) {
    auto set = [this](std::size_t i, int value) {
        if (i < totalLabels.size())
            if (Text* t = totalLabels[i].Get()) t->SetText(std::to_string(DisplayScore(value)));
    };
    // Needs team-mates in neighbouring columns, as columns 0 and 2 stand for the two sides. Last
    // scores 10, 20, 5, 15 give 30 and 20.
    if (handler.Options().isTeamGame && totalLabels.size() == 2 && sortedPlayers.size() >= 3) {
        auto sideTotal = [&sortedPlayers](int team) {
            int sum = 0;
            for (const TrixPlayer* p : sortedPlayers)
                if (p->teamIndex() == team) sum += p->scores.GetLastScore();
            return sum;
        };
        set(0, sideTotal(sortedPlayers[0]->teamIndex()));
        set(1, sideTotal(sortedPlayers[2]->teamIndex()));
        return;
    }
    for (std::size_t i = 0; i < sortedPlayers.size(); ++i) set(i, sortedPlayers[i]->scores.GetLastScore());
}

}  // namespace oudiro

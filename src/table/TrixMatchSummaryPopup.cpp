/*
 * Fills the whole-game table: a header, one row of sums per contract and the totals row. Header,
 * cells and totals share one list of players sorted by total score, so an index means the same
 * player in all three.
 */
#include "table/TrixMatchSummaryPopup.h"

#include <string>

#include "table/TrixScoreTotalsView.h"
#include "trix/driver/ITrixOperationHandler.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {

void TrixMatchSummaryPopup::Initialize(ITrixOperationHandler& gameHandler) {
    const TrixOptions& options = gameHandler.Options();
    const std::vector<TrixPlayer*> columns =
        TrixUtility::GetPlayersSortedByTotalScore(gameHandler.Players(), options);
    if (TrixScorePlayersView* header = playersView.Get()) {
        // No column is marked as king; -1 is also what TrixRoundOverView passes when none matches.
        header->InitializePlayers(columns, options.GetGameStyle(), -1);
        if (options.isTeamGame) header->SetTeamPlaceholders(columns);
    }
    // Ties each contract to its labels, so a new contract needs its entry here as well as its
    // field.
    const std::pair<Domains, std::vector<WeakRef<Text>>*> rows[] = {{Domains::Eats, &eatsScores},
                                                                    {Domains::Diamonds, &diamondsScores},
                                                                    {Domains::King, &kingScores},
                                                                    {Domains::Queens, &queensScores},
                                                                    {Domains::Trix, &trixScores}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto sums = columns[i]->scores.GetDomainScores();
        for (const auto& row : rows) {
            // Rows with fewer labels than players are filled as far as they go.
            if (i >= row.second->size()) continue;
            Text* label = (*row.second)[i].Get();
            if (!label) continue;
            // A contract missing from the sums is shown as a score of 0.
            const int32_t* sum = sums.TryGet(row.first);
            label->SetText(std::to_string(TrixScoreTotalsView::DisplayScore(sum ? *sum : 0)));
        }
    }
    SetTotals(gameHandler, columns, options.isTeamGame);
}

}  // namespace oudiro

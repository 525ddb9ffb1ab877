/*
 * Makes the totals row under totalsRoot when none is alive, then has it refreshed from the players
 * on each call.
 */
#include "table/TrixBaseScoreSummaryView.h"

#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"

namespace oudiro {

void TrixBaseScoreSummaryView::SetTotals(ITrixOperationHandler& gameHandler,
                                         const std::vector<TrixPlayer*>& players, bool showTeamTotals) {
    // The flag matters only while no row exists: later calls keep the template chosen first.
    if (!totalsView) {
        const TrixScoreTotalsView* templ = (showTeamTotals ? teamTotalsTemplate : soloTotalsTemplate).Get();
        if (!templ) return;
        TrixScoreTotalsView& made = oudiro::Instantiate(*templ, totalsRoot.Get(), false);
        made.Object().SetActive(true);
        totalsView = MakeWeak(&made);
    }
    totalsView->UpdateTotals(gameHandler, players);
}

}  // namespace oudiro

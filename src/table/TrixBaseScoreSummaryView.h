#pragma once

#include <vector>

#include "engine/Liveness.h"
#include "table/TrixScoreTotalsView.h"
#include "views/View.h"

namespace oudiro {

class ITrixOperationHandler;
class TrixPlayer;

// The base of the deal and match summaries: owns the totals row, made on first use from the
// solo or the team template.
class TrixBaseScoreSummaryView : public Loomwork::View {
public:
    WeakRef<EngineObject> totalsRoot;
    WeakRef<TrixScoreTotalsView> soloTotalsTemplate, teamTotalsTemplate;

    void SetTotals(ITrixOperationHandler& gameHandler, const std::vector<TrixPlayer*>& players,
                   bool showTeamTotals);
    TrixScoreTotalsView* TotalsView() const { return totalsView.Get(); }

private:
    WeakRef<TrixScoreTotalsView> totalsView;
};

}  // namespace oudiro

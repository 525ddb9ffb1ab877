#pragma once

#include <vector>

#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"
#include "table/TrixBaseScoreSummaryView.h"
#include "table/TrixScorePlayersView.h"

namespace oudiro {

class ITrixOperationHandler;

// The whole game summed per contract and player, opened from the game-over popup.
class TrixMatchSummaryPopup : public TrixBaseScoreSummaryView {
public:
    WeakRef<TrixScorePlayersView> playersView;
    std::vector<WeakRef<Text>> eatsScores, diamondsScores, kingScores, queensScores, trixScores;

    void Initialize(ITrixOperationHandler& gameHandler);
};

}  // namespace oudiro

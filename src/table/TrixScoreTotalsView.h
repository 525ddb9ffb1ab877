#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

class ITrixOperationHandler;
class TrixPlayer;

// The totals row of the score pad and the summaries: four labels, or two side totals in the
// team template.
class TrixScoreTotalsView : public Component {
public:
    std::vector<WeakRef<Text>> totalLabels;

    void UpdateTotals(ITrixOperationHandler& handler, const std::vector<TrixPlayer*>& sortedPlayers);

    // A score as the table screens show it: negated while the player prefers good scores as plus.
    static int DisplayScore(int score);
};

}  // namespace oudiro

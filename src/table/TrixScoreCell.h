#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

class TrixPlayer;
class TrixRoundOverView;

// One deal's row of the score pad: each column's score of the deal, the deal's contract mini
// cards, and a button that opens the deal's summary.
class TrixScoreCell : public Component {
public:
    using ShowRoundSummaryAction = std::function<TrixRoundOverView*()>;

    std::vector<WeakRef<Text>> roundScoreLabels;
    WeakRef<EngineObject> pivotOfCalls;
    WeakRef<Button> detailButton;
    WeakRef<EngineObject> localPlayerScoreIndicator;

    void SetScores(const std::vector<TrixPlayer*>& players, int scoreIndex);
    void SetupRoundDetailButton(int roundIndex, bool isCurrentGameScore,
                                ShowRoundSummaryAction showRoundSummaryAction);
    void AddDomain(const EngineObject& domainTemplate);
    void RemoveDomains();
    int RoundIndex() const { return _roundIndex; }
    void OnDetailButton();

protected:
    void Awake() override;

private:
    int _roundIndex = 0;
    ShowRoundSummaryAction _showRoundSummaryAction;
    ScopedSubscription detailClick;
};

}  // namespace oudiro

#pragma once

#include "engine/ui/CanvasGroup.h"
#include "table/DoubleIndicators.h"
#include "table/TrixTwoIndicators.h"
#include "table/UIPlayerBase.h"
#include "table/UITrixCardLayout.h"

namespace oudiro {

class TrixPlayer;

// A seat of the Trix table: the framework seat plus the king marker, the round score, the
// declaration and two indicators and a Trix hand.
class UITrixPlayer : public UIPlayerBase {
public:
    WeakRef<Image> kingIndicator;
    WeakRef<Text> roundScoreLabel;
    WeakRef<CanvasGroup> roundScoreCanvasGroup;
    DoubleIndicators doubleIndicators;
    TrixTwoIndicators twoIndicators;

    // Counts the label to the score (negated while good scores show as plus) over 1 s.
    void SetRoundScoreLabel(int newScore);
    void ResetRoundScoreLabel();
    void ShowRoundScoreLabels();
    void SetKingIndicatorEnabled(bool enable);
    // The Trix table gives no team colour per seat: the handler colours the turn particles.
    Color GetTeamColor(int teamIndex) override;

    TrixPlayer* trixPlayer() const;
    UITrixCardLayout* trixCardLayout() const;

protected:
    std::unique_ptr<UICardLayout> CreateCardLayout(const UICardLayoutSettings& settings,
                                                   IPileTouchHandler* pileTouchHandler,
                                                   Routine& routine) override;
    void OnDestroy() override;
};

}  // namespace oudiro

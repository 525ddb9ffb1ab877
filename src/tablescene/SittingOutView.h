#pragma once

#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "views/View.h"
#include "widgets/FeltboxButton.h"
#include "widgets/TextNumberAnimator.h"

namespace oudiro {

class TrixClientMatchScope;
class TrixPlayer;

// Covers the online table while the local player sits out after a time-out: a countdown, after
// which the player leaves the match, and a button to return. It stays drawn above the table.
class SittingOutView : public Loomwork::View {
public:
    static constexpr float kickTime = 30;

    WeakRef<CanvasGroup> canvas;
    WeakRef<Button> rejoinButton;
    WeakRef<TextNumberAnimator> kickTimerLabel;

    void Initialize(TrixClientMatchScope& match);
    using Loomwork::View::Show;
    void Show(float timeUntilTermination);
    void Hide() override;
    void OnRejoinMatch();
    void OnExitMatch();
    static void ShowRemovedPopup();

    const Tween& kickTimerTween() const { return kickTimer; }

protected:
    void Update() override;
    void OnDestroyed() override;

private:
    void OnPlayerExitedTimeout(TrixPlayer* player);

    TrixClientMatchScope* match = nullptr;
    Tween kickTimer;
    bool hiding = false;
    ScopedSubscription exitedTimeout, exitedScope, rejoinClick;
};

}  // namespace oudiro

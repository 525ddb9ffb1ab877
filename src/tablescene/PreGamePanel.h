#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "widgets/FeltboxButton.h"
#include "widgets/TextNumberAnimator.h"

namespace oudiro {

class TrixClientMatchScope;
class TrixPlayer;
class UIPlayerBase;
class UITrixPlayerHandler;

enum class PlayerReadyMode { None = 0, WaitingForPlayer = 1, PlayerNotReady = 2, PlayerReady = 3 };

// A seat's pair of ready marks: the waiting spinner and the check mark of the seat's template.
class ReadyPlayerPanel {
public:
    explicit ReadyPlayerPanel(UIPlayerBase* seat) : seat(seat) {}
    void SetReadyMode(PlayerReadyMode mode);
    void ShowLoadingSpinner(bool shown);
    void ShowReadyCheck(bool shown);

private:
    UIPlayerBase* seat;
};

// The online table before the match starts: empty seats wait, seated players vote, and the
// server's start announcement counts down. Destroying the panel unsubscribes it from the match.
class PreGamePanel : public Component {
public:
    WeakRef<Image> background;
    WeakRef<CanvasGroup> canvasGroup;
    WeakRef<TextNumberAnimator> timerValueLabel;
    WeakRef<FeltboxButton> startGameButton;

    void Initialize(TrixClientMatchScope& match, UITrixPlayerHandler& players);
    void Show(float timeUntilStart);
    void HideAndDestroy(bool animated);
    void Destroy();
    void TryKillTween();
    void OnStartGame();

    bool isInitialized() const { return initialized; }
    const Tween& timerTween() const { return timer; }

private:
    void OnPlayerDidSitIn(TrixPlayer* player);
    void OnPlayerDidSitOut(TrixPlayer* player);
    void OnPlayerReadied(TrixPlayer* player);
    ReadyPlayerPanel Marks(const TrixPlayer* player) const;
    void OnDestroy() override;

    WeakRef<UITrixPlayerHandler> playerHandler;
    TrixClientMatchScope* currentMatch = nullptr;
    Tween timer;
    bool initialized = false;
    std::vector<ScopedSubscription> subscriptions;
    ScopedSubscription startClick;
};

}  // namespace oudiro

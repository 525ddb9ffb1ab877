/*
 * Runs the sit-out countdown and takes the view down along one of three paths. Initialize
 * subscribes to the match and starts the timer. The local player's return and the end of the match
 * scope lead straight to Hide, while a finished countdown goes through OnExitMatch, which also
 * leaves the match and opens the main menu. Hide stops the timer, fades out and destroys the
 * object, so a view serves one time-out.
 */
#include "tablescene/SittingOutView.h"

#include <algorithm>
#include <cmath>

#include "client/FeltboxSceneUtility.h"
#include "client/PopupView.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "trix/rules/TrixPlayer.h"
#include "trixclient/TrixClientMatchScope.h"

namespace oudiro {

namespace {
constexpr float fadeDuration = 0.4f;
}

void SittingOutView::Initialize(TrixClientMatchScope& theMatch) {
    destroyAfterHiding = false;  // it fades out first, then goes
    match = &theMatch;
    exitedTimeout = theMatch.OnPlayerExitedTimeout.Add(
        [this](TrixClientMatchScope&, TrixPlayer* p) { OnPlayerExitedTimeout(p); });
    exitedScope = theMatch.OnExitScopeEvent.Add([this] { Hide(); });
    if (Button* rejoin = rejoinButton.Get()) rejoinClick = rejoin->onClick.Add([this] { OnRejoinMatch(); });
    Show(kickTime);
}

void SittingOutView::Show(float timeUntilTermination) {
    Object().SetActive(true);
    View::Show();
    if (CanvasGroup* group = canvas.Get()) {
        Tweens::Kill(group);
        group->alpha = 0;
        Tweens::Fade(*group, 1, fadeDuration).SetId(group);
    }
    if (kickTimer.IsActive()) kickTimer.Kill(false);
    // Negative time counts as zero. With 12.7 s left the label starts at 12, while Animate is
    // given the unrounded 12.7.
    const float t = std::max(0.0f, timeUntilTermination);
    if (TextNumberAnimator* label = kickTimerLabel.Get()) {
        label->Set(static_cast<int>(std::floor(t)));
        kickTimer = label->Animate(static_cast<int>(std::floor(t)), 0, false, t, true);
    } else {
        // Without a label the countdown still runs out.
        float progress = 0;
        kickTimer = Tweens::To([progress]() mutable { return progress; }, [](float) {}, 1, t)
                        .SetEase(Ease::Linear)
                        .SetTarget(Watch());
    }
    // Set on whichever tween was made above, so the match is left with or without a label.
    kickTimer.OnComplete([this] { OnExitMatch(); });
}

void SittingOutView::OnRejoinMatch() {
    // The button goes dead after one press; the view stays, with the countdown running, until
    // OnPlayerExitedTimeout reports the local player.
    if (Button* rejoin = rejoinButton.Get()) rejoin->interactable = false;
    if (match && match->IsActive()) match->SendToServer().RejoinAfterTimeout();
}

void SittingOutView::OnPlayerExitedTimeout(TrixPlayer* player) {
    if (!player || !player->isLocal()) return;
    exitedTimeout.Remove();
    Hide();
}

void SittingOutView::Hide() {
    // Hidden first: a countdown stopped here can no longer leave the match.
    if (kickTimer.IsActive()) kickTimer.Kill(false);
    if (hiding) return;
    hiding = true;
    View::Hide();
    // The fade may outlast the view, so its callback asks the watch before touching this.
    LivenessWatch watch = Watch();
    if (CanvasGroup* group = canvas.Get(); group && Object().ActiveInHierarchy()) {
        Tweens::Kill(group);
        Tweens::Fade(*group, 0, fadeDuration).SetId(group).OnComplete([this, watch] {
            if (watch.IsAlive()) Object().Destroy();
        });
    } else {
        Object().Destroy();
    }
}

void SittingOutView::OnExitMatch() {
    // Read before Hide, since destroying the view sets match to null.
    TrixClientMatchScope* known = match;
    Hide();
    if (known && known->IsActive()) known->LeaveMatch();
    try {
        FeltboxSceneUtility::ShowMainMenuScene(true);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
    ShowRemovedPopup();
}

void SittingOutView::ShowRemovedPopup() {
    try {
        View::ShowPopup<PopupView>().SetTranslatedMessage("RemovedFromMatchForTimingOut");
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
}

void SittingOutView::Update() {
    EngineObject* parent = Object().Parent();
    // Reordered when another child has come last, not on every frame.
    if (parent && Object().GetSiblingIndex() != static_cast<int>(parent->ChildCount()) - 1)
        Object().SetAsLastSibling();
}

void SittingOutView::OnDestroyed() {
    exitedTimeout.Remove();
    exitedScope.Remove();
    rejoinClick.Remove();
    if (kickTimer.IsActive()) kickTimer.Kill(false);
    match = nullptr;
    View::OnDestroyed();
}

}  // namespace oudiro

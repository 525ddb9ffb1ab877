/*
 * Runs the waiting phase of an online table: it marks each seat as waiting, not ready or ready,
 * sends the local vote and shows the countdown to the start. Initialize subscribes to the match,
 * whose events then drive the marks and Show. HideAndDestroy or Destroy ends the phase, clearing
 * the marks and dropping the subscriptions. Fades use the faded widget as their id, so a new fade
 * replaces the one still running on it.
 */
#include "tablescene/PreGamePanel.h"

#include <cmath>

#include "client/FeltboxDebugPreferences.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "table/UITrixPlayerHandler.h"
#include "trix/rules/TrixPlayer.h"
#include "trixclient/TrixClientMatchScope.h"

namespace oudiro {

namespace {
// Fade times and the vote delay are in seconds.
constexpr float panelFade = 0.4f;
constexpr float markFade = 0.2f;
constexpr float backgroundAlpha = 0.5f;
constexpr float autoVoteDelay = 1.0f;
}  // namespace

// ---- ReadyPlayerPanel

void ReadyPlayerPanel::SetReadyMode(PlayerReadyMode mode) {
    // Each mark is on in exactly one mode, so None and PlayerNotReady both switch the two off.
    ShowLoadingSpinner(mode == PlayerReadyMode::WaitingForPlayer);
    ShowReadyCheck(mode == PlayerReadyMode::PlayerReady);
}

void ReadyPlayerPanel::ShowLoadingSpinner(bool shown) {
    // A null seat is allowed and makes the call do nothing, which lets callers use the result of
    // Marks without a check.
    Image* spinner = seat ? seat->readySpinner.Get() : nullptr;
    if (!spinner) return;
    // An earlier fade-out must go first, or its completion would deactivate a spinner that has
    // just been shown again.
    Tweens::Kill(spinner);
    if (shown) {
        spinner->Object().SetActive(true);
        Tweens::Fade(*spinner, 1, markFade).SetId(spinner);
        return;
    }
    // The seat may be destroyed during the fade, so the completion looks the spinner up again
    // through a weak reference.
    WeakRef<Image> weak(spinner, spinner->Watch());
    Tweens::Fade(*spinner, 0, markFade).SetId(spinner).OnComplete([weak] {
        if (Image* s = weak.Get()) s->Object().SetActive(false);
    });
}

void ReadyPlayerPanel::ShowReadyCheck(bool shown) {
    EngineObject* check = seat ? seat->readyCheck.Get() : nullptr;
    if (!check) return;
    Image* image = check->GetComponent<Image>();
    if (image) Tweens::Kill(image);
    if (shown) {
        check->SetActive(true);
        if (image) Tweens::Fade(*image, 1, markFade).SetId(image);
        return;
    }
    // With no Image there is nothing to fade, so the mark goes off at once.
    if (!image) {
        check->SetActive(false);
        return;
    }
    WeakRef<EngineObject> weak = seat->readyCheck;
    Tweens::Fade(*image, 0, markFade).SetId(image).OnComplete([weak] {
        if (EngineObject* c = weak.Get()) c->SetActive(false);
    });
}

// ---- PreGamePanel

void PreGamePanel::Initialize(TrixClientMatchScope& match, UITrixPlayerHandler& players) {
    playerHandler = WeakRef<UITrixPlayerHandler>(&players, players.Watch());
    currentMatch = &match;
    if (FeltboxButton* start = startGameButton.Get()) {
        // Stays locked until OnPlayerDidSitIn lifts it. This lock is separate from the
        // interactable flag that OnStartGame clears, and the automatic vote checks both.
        start->InteractionDisabled(true);
        startClick = start->onClick.Add([this] { OnStartGame(); });
    }
    // Dropping the old subscriptions first keeps a repeated Initialize from handling each event
    // twice.
    subscriptions.clear();
    subscriptions.emplace_back(match.OnMatchWillStart.Add([this](float t) { Show(t); }));
    subscriptions.emplace_back(match.OnPlayerReadied.Add([this](TrixPlayer* p) { OnPlayerReadied(p); }));
    subscriptions.emplace_back(match.OnPlayerDidSitIn().Add([this](TrixPlayer* p) { OnPlayerDidSitIn(p); }));
    subscriptions.emplace_back(
        match.OnPlayerDidSitOut().Add([this](TrixPlayer* p) { OnPlayerDidSitOut(p); }));
    // The local seat gets no waiting spinner here; its marks change when it sits in, sits out or
    // votes.
    for (TrixPlayer* p : match.Players())
        if (!p->isLocal()) Marks(p).SetReadyMode(PlayerReadyMode::WaitingForPlayer);
    Object().SetActive(true);
    if (CanvasGroup* group = canvasGroup.Get()) {
        Tweens::Kill(group);
        Tweens::Fade(*group, 1, panelFade).SetId(group);
    }
    initialized = true;
}

ReadyPlayerPanel PreGamePanel::Marks(const TrixPlayer* player) const {
    UITrixPlayerHandler* seats = playerHandler.Get();
    return ReadyPlayerPanel(seats && player ? (*seats)[player->seatingIndex] : nullptr);
}

void PreGamePanel::OnPlayerDidSitIn(TrixPlayer* player) {
    if (FeltboxButton* start = startGameButton.Get()) start->InteractionDisabled(false);
    Marks(player).SetReadyMode(PlayerReadyMode::PlayerNotReady);
    // The developer switch answers for the local player: the vote too.
    if (FeltboxDebugPreferences::enableAutoPlay)
        Routine::GlobalDelay(autoVoteDelay, [this, watch = Watch()] {
            // The watch is tested first because initialized is a member of a panel that may be
            // gone after the delay. Several sit-ins queue several delays, but the first vote
            // clears interactable and the later ones then do nothing.
            FeltboxButton* start = watch.IsAlive() && initialized ? startGameButton.Get() : nullptr;
            if (start && start->interactable && !start->InteractionDisabled()) OnStartGame();
        });
}

void PreGamePanel::OnPlayerDidSitOut(TrixPlayer* player) {
    Marks(player).SetReadyMode(PlayerReadyMode::WaitingForPlayer);
    UITrixPlayerHandler* seats = playerHandler.Get();
    if (UITrixPlayer* seat = seats && player ? (*seats)[player->seatingIndex] : nullptr)
        seat->RemovePlayerNameAndAvatar();
}

void PreGamePanel::OnPlayerReadied(TrixPlayer* player) {
    Marks(player).SetReadyMode(PlayerReadyMode::PlayerReady);
}

void PreGamePanel::OnStartGame() {
    // Blocks a second vote from the same button.
    if (FeltboxButton* start = startGameButton.Get()) start->interactable = false;
    if (UITrixPlayerHandler* seats = playerHandler.Get())
        ReadyPlayerPanel(seats->LocalPlayer()).SetReadyMode(PlayerReadyMode::PlayerReady);
    // The check mark above appears without waiting for the server, while the vote itself goes out
    // only if the match is still active.
    if (currentMatch && currentMatch->IsActive()) currentMatch->SendToServer().VoteStartMatch();
}

void PreGamePanel::Show(float timeUntilStart) {
    if (CanvasGroup* group = canvasGroup.Get()) {
        Tweens::Kill(group);
        // Initialize may have faded the panel in already, so the fade restarts from transparent.
        group->alpha = 0;
        Tweens::Fade(*group, 1, panelFade).SetId(group);
    }
    if (Image* back = background.Get()) {
        Tweens::Kill(back);
        back->color = Color{0, 0, 0, 0};
        back->SetEnabled(true);
        Tweens::Fade(*back, backgroundAlpha, panelFade).SetId(back);
    }
    TryKillTween();
    if (TextNumberAnimator* label = timerValueLabel.Get()) {
        // A negative time counts as 0. With 7.8 s left the label starts at 7 and reaches 0 after
        // the full 7.8 s, so the end of the count still matches the start of the match.
        const float t = std::max(0.0f, timeUntilStart);
        label->Set(static_cast<int>(std::floor(t)));
        timer = label->Animate(static_cast<int>(std::floor(t)), 0, false, t, true);
        timer.OnComplete([this] { timer = Tween(); });
    }
}

void PreGamePanel::TryKillTween() {
    if (timer.IsActive()) timer.Kill(false);
    timer = Tween();
}

void PreGamePanel::HideAndDestroy(bool animated) {
    TryKillTween();
    if (!animated) {
        Destroy();
        return;
    }
    // Taken before the fade, because the panel can be destroyed by other means before its
    // completion runs.
    LivenessWatch watch = Watch();
    if (Image* back = background.Get()) {
        Tweens::Kill(back);
        Tweens::Fade(*back, 0, panelFade).SetId(back);
    }
    CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        Destroy();
        return;
    }
    Tweens::Kill(group);
    Tweens::Fade(*group, 0, panelFade).SetId(group).OnComplete([this, watch] {
        if (watch.IsAlive()) Destroy();
    });
}

void PreGamePanel::Destroy() {
    // The teardown of the match links runs once per Initialize; a panel that was never initialized
    // skips it and only has its object destroyed.
    if (initialized) {
        TryKillTween();
        // The marks have to be cleared while playerHandler is still set.
        if (UITrixPlayerHandler* seats = playerHandler.Get())
            for (UITrixPlayer* seat : seats->AllPlayers())
                ReadyPlayerPanel(seat).SetReadyMode(PlayerReadyMode::None);
        subscriptions.clear();
        startClick.Remove();
        playerHandler = WeakRef<UITrixPlayerHandler>();
        currentMatch = nullptr;
        initialized = false;
    }
    // The canvas group may sit on another object than this component, and then it is that object
    // which is destroyed.
    if (CanvasGroup* group = canvasGroup.Get())
        group->Object().Destroy();
    else
        Object().Destroy();
}

void PreGamePanel::OnDestroy() {
    // Destroyed with the table: nothing of the match may call a gone panel.
    subscriptions.clear();
    startClick.Remove();
    // The countdown's completion writes to this panel, so it must not outlive it.
    if (timer.IsActive()) timer.Kill(false);
}

}  // namespace oudiro

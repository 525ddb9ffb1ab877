/*
 * Runs the full-screen loading overlay and the small inline loading panel. The static calls reach
 * the one overlay through a weak reference that Awake records, and do nothing when there is none.
 * Showing switches the engine's input off and hiding switches it on again, so each way out has to
 * pass through HideLoading. Update does so itself when the overlay stays up too long. Tweens carry
 * their owner as id, which lets a new show or hide cancel the one still running.
 */
#include "widgets/LoadingView.h"

#include <string>
#include <utility>

#include "cloud/IHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

namespace {
// The reference is weak, so it never keeps a destroyed overlay alive; being a function's static,
// it is built on first use.
WeakRef<LoadingView>& Instance() {
    static WeakRef<LoadingView> kept;
    return kept;
}

RectTransform* TransformOf(const WeakRef<EngineObject>& ref) {
    EngineObject* o = ref.Get();
    return o ? &o->Transform() : nullptr;
}
}  // namespace

// The margin lets a request reach its own time-out first: a total time-out of 60 s would give a
// limit of 70 s.
std::chrono::milliseconds LoadingView::WatchdogLimit() {
    return HttpClientSettings::totalTimeout + WatchdogMargin;
}

LoadingView* LoadingView::instance() {
    return Instance().Get();
}

namespace {

// The template's progress panel as the overlay drives its bar.
class PanelProgressBar : public ILoadingProgressBar {
public:
    // Keeps a reference and not a copy, so the panel must outlive this adapter.
    explicit PanelProgressBar(ProgressSliderPanel& panel) : panel(panel) {}
    bool isVisible() const override { return panel.isVisible(); }
    void Enable(bool enabled) override { panel.Enable(enabled); }
    void SetProgress(float progress) override { panel.SetProgress(progress); }
    void AnimateProgress(float progress) override { panel.AnimateProgress(progress); }

private:
    ProgressSliderPanel& panel;
};

}  // namespace

void LoadingView::Awake() {
    if (!progressSlider && progressSliderPanel.slider)
        progressSlider = std::make_shared<PanelProgressBar>(progressSliderPanel);
    // Recorded before the object is deactivated: the overlay waits hidden, and the static calls
    // find it through this reference.
    Instance() = MakeWeak(this);
    Object().SetActive(false);
}

void LoadingView::OnDestroy() {
    // If another overlay has been recorded since, its reference is left alone.
    if (Instance().Get() == this) Instance() = {};
    Tweens::Kill(this);
}

void LoadingView::ShowLoading(bool dontFadeView) {
    ShowLoading(0, false, dontFadeView);
}

void LoadingView::ShowLoading(float yOffset, bool anchorToBottom, bool dontFadeView) {
    LoadingView* view = instance();
    // While the overlay is up, a second call changes nothing: the first call's position and
    // darkening stay, and the watchdog's clock is not restarted.
    if (!view || view->shown) return;
    view->Show(yOffset, anchorToBottom, dontFadeView);
}

void LoadingView::ShowLoadingAtBottom(bool dontFadeView) {
    if (LoadingView* view = instance()) ShowLoading(view->offsetFromBottom, true, dontFadeView);
}

void LoadingView::HideLoading() {
    LoadingView* view = instance();
    if (!view || !view->shown) return;
    // Input first: a tap in the very next frame reaches its target, spinner still shrinking.
    Engine::Current().GetInput().SetEnabled(true);
    view->Hide();
}

void LoadingView::HideLoadingWhen(std::function<bool()> condition) {
    LoadingView* view = instance();
    if (!view || !condition) return;
    // A named awaitable: g++ 12 destroys a temporary one awaited in a coroutine twice.
    view->StartRoutine([](std::function<bool()> until) -> EngineRoutine {
        WaitUntil condition{std::move(until)};
        co_await condition;
        HideLoading();
    }(std::move(condition)));
}

ILoadingProgressBar* LoadingView::ProgressSlider() {
    LoadingView* view = instance();
    return view ? view->progressSlider.get() : nullptr;
}

void LoadingView::ShowProgressBar(bool show) {
    if (ILoadingProgressBar* bar = ProgressSlider()) bar->Enable(show);
}

void LoadingView::AnimateProgressBar(float percentValue) {
    if (ILoadingProgressBar* bar = ProgressSlider()) bar->AnimateProgress(percentValue);
}

void LoadingView::Show(float yOffset, bool anchorAtBottom, bool dontFadeView) {
    // Stops a hide still in progress, whose shrinking and fading would otherwise work against the
    // tweens started below.
    Tweens::Kill(this);
    Object().SetActive(true);
    if (RectTransform* spinner = TransformOf(loadingTransform)) {
        const Vector2 anchor = anchorAtBottom ? Vector2{0.5f, 0} : Vector2{0.5f, 0.5f};
        spinner->anchorMin = anchor;
        spinner->anchorMax = anchor;
        spinner->anchoredPosition = {0, yOffset};
        // Starts from nothing, so the spinner grows in fully even if an earlier hide was cut
        // short.
        spinner->localScale = Vector3{0, 0, 0};
        Tweens::Scale(*spinner, 1, 0.4f).SetId(this);
    }
    Image* fade = fadeImage.Get();
    if (fade && !dontFadeView) Tweens::Fade(*fade, 0.45f, 0.2f).SetId(this);
    if (fade) fade->SetEnabled(!dontFadeView);
    fadeViewShown = !dontFadeView;
    Engine::Current().GetInput().SetEnabled(false);
    shown = true;
    // Update measures the watchdog's time from here.
    shownSince = Engine::Current().GameTime();
}

void LoadingView::Hide() {
    Tweens::Kill(this);
    if (RectTransform* spinner = TransformOf(loadingTransform)) {
        auto self = MakeWeak(this);
        // The object has to stay active while the spinner shrinks, so it is deactivated on
        // completion. By then the overlay may be gone or shown again, hence the weak reference and
        // the test of shown.
        Tweens::Scale(*spinner, 0, 0.2f).SetId(this).OnComplete([self] {
            LoadingView* view = self.Get();
            if (view && !view->shown) view->Object().SetActive(false);
        });
    } else {
        Object().SetActive(false);
    }
    shown = false;
    // Show stored whether it darkened the screen; without darkening there is nothing to fade out.
    if (fadeViewShown) {
        if (Image* fade = fadeImage.Get()) Tweens::Fade(*fade, 0, 0.2f).SetId(this);
        fadeViewShown = false;
    }
    if (progressSlider) {
        progressSlider->SetProgress(0);
        progressSlider->Enable(false);
    }
}

void LoadingView::Update() {
    if (!shown) return;
    const double limit = std::chrono::duration<double>(WatchdogLimit()).count();
    const double up = Engine::Current().GameTime() - shownSince;
    if (up <= limit) return;
    EngineLog::Error("LoadingView was shown for " + std::to_string(static_cast<int>(up)) +
                     " s and is hidden to give input back");
    // Goes through HideLoading and not Hide, because that is where input is switched on again.
    HideLoading();
}

void LoadingPanel::ShowLoading() {
    CanvasGroup* group = canvasGroup.Get();
    if (controlObjectActivation && !Object().ActiveSelf()) {
        // Made transparent before it becomes active, so the panel does not flash at its old alpha.
        // A panel already active fades from the alpha it has.
        if (group) group->alpha = 0;
        Object().SetActive(true);
    }
    FadeTo(1, false);
}

void LoadingPanel::HideLoading() {
    FadeTo(0, controlObjectActivation);
}

void LoadingPanel::FadeTo(float alpha, bool deactivateAfter) {
    // Showing during a fade-out cancels that fade, so its pending deactivation does not hide the
    // panel again.
    Tweens::Kill(this);
    CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        // With no group to fade, the deactivation happens at once.
        if (deactivateAfter) Object().SetActive(false);
        return;
    }
    Tween fade = Tweens::Fade(*group, alpha, 0.2f).SetId(this);
    if (deactivateAfter) {
        auto self = MakeWeak(this);
        fade.OnComplete([self] {
            if (LoadingPanel* panel = self.Get()) panel->Object().SetActive(false);
        });
    }
}

void LoadingPanel::OnDisable() {
    Tweens::Kill(this);
}

}  // namespace oudiro

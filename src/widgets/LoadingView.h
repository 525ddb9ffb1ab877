#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/RoutineHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// The progress bar the overlay carries for the backend preload, as the overlay drives it.
class ILoadingProgressBar {
public:
    virtual ~ILoadingProgressBar() = default;
    virtual bool isVisible() const = 0;
    virtual void Enable(bool enabled) = 0;
    virtual void SetProgress(float progress) = 0;
    virtual void AnimateProgress(float progress) = 0;
};

// The client's one full-screen loading overlay. While it shows, a spinner grows in, the screen
// behind is darkened unless asked otherwise, and the engine's input is switched off. Calls do not
// nest: the first hide ends it.
//
//   LoadingView::ShowLoading(false);
//   LoadingView::HideLoadingWhen([&] { return request.IsDone(); });
class LoadingView : public Component {
public:
    // An overlay left up would lock input for good: past this it is logged and hidden. The
    // longest wait it covers is one cloud request, which ends after the HTTP clients' total
    // time-out.
    static constexpr std::chrono::milliseconds WatchdogMargin{10000};
    static std::chrono::milliseconds WatchdogLimit();

    WeakRef<EngineObject> loadingTransform;
    WeakRef<Image> fadeImage;
    float offsetFromBottom = 90;

    // The overlay, or null before one is created (or after it is gone).
    static LoadingView* instance();

    static void ShowLoading(bool dontFadeView = false);
    static void ShowLoading(float yOffset, bool anchorToBottom, bool dontFadeView);
    static void ShowLoadingAtBottom(bool dontFadeView);
    static void HideLoading();
    // Hides the overlay the first time the condition holds: tested at once, then once per frame
    // until the overlay's object is deactivated.
    static void HideLoadingWhen(std::function<bool()> condition);

    static ILoadingProgressBar* ProgressSlider();
    static void ShowProgressBar(bool show);
    static void AnimateProgressBar(float percentValue);
    // The bar is a number widget placed in the overlay by whoever builds it.
    void SetProgressBar(std::shared_ptr<ILoadingProgressBar> bar) { progressSlider = std::move(bar); }

    bool isShown() const { return shown; }
    bool isFadeViewShown() const { return fadeViewShown; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(float yOffset, bool anchorAtBottom, bool dontFadeView);
    void Hide();

    std::shared_ptr<ILoadingProgressBar> progressSlider;
    bool shown = false;
    bool fadeViewShown = false;
    double shownSince = 0;
};

// The small inline counterpart of the overlay: fades a panel with a spinner in and out inside a
// list or panel, without touching input.
class LoadingPanel : public Component {
public:
    WeakRef<CanvasGroup> canvasGroup;
    bool controlObjectActivation = true;

    void ShowLoading();
    void HideLoading();

protected:
    void OnDisable() override;

private:
    void FadeTo(float alpha, bool deactivateAfter);
};

}  // namespace oudiro

/*
 * Keeps one static record of what the overlay should show and forwards each change to the
 * installed widget, if there is one. A generation counter ties each pending conditional hide to
 * the show it was started for.
 */
#include "client/LoadingOverlay.h"

#include "engine/EngineRoutine.h"
#include "runtime/Routine.h"

namespace oudiro {

LoadingOverlay::Data& LoadingOverlay::State() {
    static Data data;
    return data;
}

void LoadingOverlay::Install(std::shared_ptr<ILoadingOverlay> overlay) {
    State().overlay = std::move(overlay);
}

void LoadingOverlay::Reset() {
    State() = Data{};
}

void LoadingOverlay::ShowLoading() {
    Data& s = State();
    s.shown = true;
    s.atBottom = false;
    s.fades = true;
    ++s.showCount;
    ++s.hideWhenGeneration;
    if (s.overlay) s.overlay->ShowLoading(true);
}

// ShowLoadingAtBottom(true) arrives here as 210, true, true and leaves atBottom true and fades
// false.
void LoadingOverlay::ShowLoading(float positionFromBottom, bool anchorToBottom, bool dontFadeView) {
    Data& s = State();
    s.shown = true;
    s.atBottom = anchorToBottom;
    s.fades = !dontFadeView;
    ++s.showCount;
    ++s.hideWhenGeneration;
    if (s.overlay) s.overlay->ShowLoadingAt(positionFromBottom, anchorToBottom, dontFadeView);
}

void LoadingOverlay::ShowLoadingAtBottom(bool dontFadeView) {
    ShowLoading(BottomPosition, true, dontFadeView);
}

void LoadingOverlay::HideLoading() {
    Data& s = State();
    s.shown = false;
    s.progressVisible = false;
    s.progress = 0;
    ++s.hideWhenGeneration;
    if (s.overlay) s.overlay->HideLoading();
}

// If the counter was 4 when the wait began and a new show makes it 5, the wait ends without hiding
// the newer overlay. Several waits can share a number; the first to succeed hides, which raises
// the counter and ends the others.
EngineRoutine LoadingOverlay::HideWhen(std::function<bool()> condition, std::uint64_t generation) {
    // A later show or hide supersedes the wait.
    for (;;) {
        co_await WaitForNextFrame{};
        if (State().hideWhenGeneration != generation) co_return;
        if (condition()) {
            HideLoading();
            co_return;
        }
    }
}

void LoadingOverlay::HideLoadingWhen(std::function<bool()> condition) {
    Routine::GlobalStartRoutine(HideWhen(std::move(condition), State().hideWhenGeneration));
}

void LoadingOverlay::Progress(float progress, bool animate) {
    Data& s = State();
    if (!s.progressVisible) {
        s.progressVisible = true;
        s.progress = 0;
    }
    s.progress = progress;
    if (s.overlay) s.overlay->SetProgress(progress, animate);
}

}  // namespace oudiro

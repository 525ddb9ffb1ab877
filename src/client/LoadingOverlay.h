#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/EngineRoutine.h"

namespace oudiro {

// The shell's way to the loading overlay: show it (with or without darkening the screen, or at
// the bottom), hide it, hide it once a condition holds, and drive its progress bar. The program
// installs the overlay widget behind it; without one the calls only keep the state, which tests
// read.
class ILoadingOverlay {
public:
    virtual ~ILoadingOverlay() = default;
    virtual void ShowLoading(bool fadeBackground) = 0;
    virtual void ShowLoadingAt(float positionFromBottom, bool anchorToBottom, bool dontFadeView) = 0;
    virtual void HideLoading() = 0;
    virtual void SetProgress(float progress, bool animate) = 0;
};

class LoadingOverlay {
public:
    // LoadingView.ShowLoading with the background fade.
    static void ShowLoading();
    static void ShowLoading(float positionFromBottom, bool anchorToBottom, bool dontFadeView);
    // At the bottom (210 from it), optionally without the fade.
    static void ShowLoadingAtBottom(bool dontFadeView);
    static void HideLoading();
    // Hides the overlay on the first frame the condition holds (checked from the next frame).
    static void HideLoadingWhen(std::function<bool()> condition);
    // The preload's progress: the bar is enabled (reset to 0) when not yet visible.
    static void Progress(float progress, bool animate);

    static bool IsShown() { return State().shown; }
    static bool IsAtBottom() { return State().atBottom; }
    static bool FadesBackground() { return State().fades; }
    static float LastProgress() { return State().progress; }
    static bool ProgressVisible() { return State().progressVisible; }
    // How often it was shown since the last reset.
    static int ShowCount() { return State().showCount; }

    static constexpr float BottomPosition = 210;

    // Installs the widget (null: none); the caller keeps it alive while installed.
    static void Install(std::shared_ptr<ILoadingOverlay> overlay);
    // Forgets the state and the installed widget; for a new engine.
    static void Reset();

private:
    struct Data {
        bool shown = false;
        bool atBottom = false;
        bool fades = false;
        bool progressVisible = false;
        float progress = 0;
        int showCount = 0;
        std::shared_ptr<ILoadingOverlay> overlay;
        std::uint64_t hideWhenGeneration = 0;
    };
    static Data& State();
    static EngineRoutine HideWhen(std::function<bool()> condition, std::uint64_t generation);
};

}  // namespace oudiro

#pragma once

#include "engine/Math.h"

namespace oudiro {

enum class ScreenOrientation { Portrait, Landscape };

// The screen as the interface lays itself out on it: pixel size, the safe area (outside the
// cut-outs, in pixels, origin bottom-left) and the pixel density.
struct ScreenMetrics {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    float dpi = 160;

    float Aspect() const {
        return height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    }
    ScreenOrientation Orientation() const {
        return height >= width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
    }
    static ScreenMetrics Of(int w, int h) {
        return {w, h, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 160};
    }
};

}  // namespace oudiro

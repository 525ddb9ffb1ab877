#pragma once

namespace oudiro {

// Whether the first touch ended in this frame.
struct ClickDetection {
    static bool DidTouchUp();
};

}  // namespace oudiro

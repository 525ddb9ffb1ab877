#pragma once

namespace oudiro {

class EngineObject;

// The table's small show and hide motions of markers and badges.
struct TweenUtility {
    // Scales from 0 to 1 over 0.24 s (out-sine), or to 0 (in-sine); activates first when showing
    // and deactivates at the end when hiding, if asked to.
    static void ShowZoom(EngineObject& object, bool show, bool autoActivateDeactivate);
    // Showing overshoots to `magnitude` then settles at 1 (0.24 s each); hiding is ShowZoom's.
    static void ShowPunchZoom(EngineObject& object, float magnitude, bool show, bool autoActivateDeactivate);

    static constexpr float zoomDuration = 0.24f;
};

}  // namespace oudiro

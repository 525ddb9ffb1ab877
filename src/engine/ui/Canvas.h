#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ScreenMetrics.h"

namespace oudiro {

// Makes its object the root of an interface drawn over the screen. A root canvas (one without a
// canvas above it) covers the screen: its size is the screen's divided by the scale factor, which
// its canvas scaler decides when it has one. Lower sortingOrder draws first.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    float scaleFactor = 1;  // used when the object has no enabled canvas scaler

    bool IsRootCanvas() const;
    float ScaleFactor() const;
    Vector2 RootSize() const;
    Vector2 RootCenter() const;
    ScreenMetrics Screen() const;
};

// Scales a root canvas with the screen. ScaleWithScreenSize blends between matching the width
// (0) and the height (1) of the reference resolution, on a log scale. The canvas runs
// ComputeScaleFactor, the scaler's screen-size step, whenever it needs its scale; derived scalers
// override it, may set their fields first, and call the base step.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    virtual float ComputeScaleFactor(const ScreenMetrics& screen);
};

}  // namespace oudiro

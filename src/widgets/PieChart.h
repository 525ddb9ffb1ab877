#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Slices as radially filled images, each turned to start where the one before it ends.
class PieChart : public Component {
public:
    std::vector<WeakRef<Image>> pieSliceImages;

    int SliceCount() const { return static_cast<int>(pieSliceImages.size()); }
    void Reset();
    void SetSliceValue(int sliceIndex, float value);
    void UpdateSlices();
    // The rest of the circle: 1 less the other slices.
    void SetSliceAutoValue(int sliceIndex);
};

// A chart of values, each slice its share of their total, grown one slice after another.
class PieChartV2 : public Component {
public:
    std::vector<WeakRef<Image>> slices;
    std::vector<float> values;
    std::vector<WeakRef<CanvasGroup>> optionalLegend;
    float perSliceAnimDuration = 1;
    float perSliceAnimDelay = 0.2f;
    Ease animEase = Ease::Unset;
    std::vector<WeakRef<EngineObject>> coverUpperRotator;
    WeakRef<Image> noContentSlice;

    void SetValues(const std::vector<float>& newValues, bool animated);
    void SetSlice(int sliceIndex, float value, float total, float totalOffset, bool animated);
    void HideAllSlices();
};

}  // namespace oudiro

/*
 * Turns numbers into radially filled images whose start angles come from the running sum of the
 * slices before them. PieChart takes fills as fractions of the circle, keeps them in the images
 * themselves and lays out the ring again after each change. PieChartV2 stores raw values, divides
 * by their total and gives SetSlice the offset of each slice, to be written directly or tweened.
 * Its tweens carry the chart as their id, so HideAllSlices can stop them together.
 */
#include "widgets/PieChart.h"

#include <cstddef>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

void PieChart::Reset() {
    for (auto& w : pieSliceImages)
        if (Image* i = w.Get()) {
            i->fillAmount = 0;
            i->Transform().localRotationZ = 0;
        }
}

void PieChart::SetSliceValue(int sliceIndex, float value) {
    if (sliceIndex < 0 || sliceIndex >= SliceCount()) return;
    if (Image* i = pieSliceImages[static_cast<std::size_t>(sliceIndex)].Get()) i->fillAmount = value;
    UpdateSlices();
}

void PieChart::UpdateSlices() {
    float sum = 0;
    for (std::size_t k = 0; k < pieSliceImages.size(); ++k) {
        Image* i = pieSliceImages[k].Get();
        if (!i) continue;
        // With fills of 0.25, 0.5 and 0.25 the second slice turns to 270 degrees and the third to
        // 90. The first is not turned here, and a dead reference takes up no room.
        if (k > 0) i->Transform().localRotationZ = 360 - 360 * sum;
        sum += i->fillAmount;
    }
}

void PieChart::SetSliceAutoValue(int sliceIndex) {
    float others = 0;
    // The slice's own fill is left out, so repeated calls give the same result: others of 0.25 and
    // 0.5 leave 0.25.
    for (int k = 0; k < SliceCount(); ++k)
        if (k != sliceIndex)
            if (Image* i = pieSliceImages[static_cast<std::size_t>(k)].Get()) others += i->fillAmount;
    SetSliceValue(sliceIndex, 1 - others);
}

void PieChartV2::SetValues(const std::vector<float>& newValues, bool animated) {
    values = newValues;
    float total = 0;
    for (float v : values) total += v;
    if (Image* n = noContentSlice.Get()) n->Object().SetActive(total < 0.001f);
    // The floor keeps the division in SetSlice defined when all values are 0; each slice then gets
    // a fill of 0.
    const float divisor = total < 0.001f ? 0.001f : total;
    float offset = 0;
    // Values short of the slices count as 0 rather than read past the end.
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const float v = i < values.size() ? values[i] : 0;
        const int index = static_cast<int>(i);
        // The slice is first put at its final angle with no fill, so the animated call below grows
        // it in place instead of swinging it round from its old position.
        if (animated) SetSlice(index, 0, divisor, offset, false);
        SetSlice(index, v, divisor, offset, animated);
        offset += v;
    }
}

void PieChartV2::SetSlice(int sliceIndex, float value, float total, float totalOffset, bool animated) {
    if (sliceIndex < 0 || static_cast<std::size_t>(sliceIndex) >= slices.size()) return;
    const std::size_t i = static_cast<std::size_t>(sliceIndex);
    Image* slice = slices[i].Get();
    EngineObject* cover = i < coverUpperRotator.size() ? coverUpperRotator[i].Get() : nullptr;
    CanvasGroup* legend = i < optionalLegend.size() ? optionalLegend[i].Get() : nullptr;
    const float fill = value / total;
    // For values 30, 10 and 60 the third slice has an offset of 40 out of 100, so it fills 0.6 and
    // turns to -144 degrees.
    const float angle = -360 * totalOffset / total;
    if (!animated) {
        if (slice) {
            slice->fillAmount = fill;
            slice->Transform().localRotationZ = angle;
        }
        if (cover) cover->Transform().localRotationZ = angle;
        if (legend) legend->alpha = 1;
        return;
    }
    // Starts are staggered but overlap: with the default delay of 0.2 slice 3 starts after 0.6
    // seconds, while slice 0 is still growing for its 1 second.
    const float delay = perSliceAnimDelay * static_cast<float>(sliceIndex);
    if (slice) {
        Tweens::To([slice] { return slice->fillAmount; }, [slice](float v) { slice->fillAmount = v; }, fill,
                   perSliceAnimDuration)
            .SetEase(animEase)
            .SetDelay(delay)
            .SetId(this)
            .SetTarget(slice->Object().Watch());
        Tweens::Rotate(slice->Transform(), angle, perSliceAnimDuration, RotateMode::Literal)
            .SetEase(animEase)
            .SetDelay(delay)
            .SetId(this);
    }
    if (cover)
        Tweens::Rotate(cover->Transform(), angle, perSliceAnimDuration, RotateMode::Literal)
            .SetEase(animEase)
            .SetDelay(delay)
            .SetId(this);
    if (legend) {
        legend->alpha = 0;
        Tweens::Fade(*legend, 1, 0.5f).SetDelay(delay).SetId(this);
    }
}

void PieChartV2::HideAllSlices() {
    // Tweens go first, as a pending one would write its fill, angle or alpha back over the cleared
    // state.
    Tweens::Kill(this);
    for (auto& w : slices)
        if (Image* i = w.Get()) {
            i->fillAmount = 0;
            i->Transform().localRotationZ = 0;
        }
    for (auto& w : coverUpperRotator)
        if (EngineObject* o = w.Get()) o->Transform().localRotationZ = 0;
    for (auto& w : optionalLegend)
        if (CanvasGroup* g = w.Get()) g->alpha = 0;
}

}  // namespace oudiro

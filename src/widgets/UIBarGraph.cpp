/*
 * Turns fractions into bar sizes: Extent scales a value by the graph's own length, TargetSize puts
 * the result on the oriented axis and keeps the other, and the two update methods write it at once
 * or by tween.
 */
#include "widgets/UIBarGraph.h"

#include <cmath>

#include "engine/tween/Tweens.h"

namespace oudiro {

float UIBarGraph::FullLength() const {
    const Vector2 size = Transform().Size();
    return orientation == Orientation::Horizontal ? size.x : size.y;
}

float UIBarGraph::Extent(const Bar& bar) const {
    // A length of 200 and a value of 0.25 give 50. A NaN value, or infinity times a zero length,
    // becomes 0.
    const float e = FullLength() * bar.value;
    return std::isnan(e) ? 0 : e;
}

Vector2 UIBarGraph::TargetSize(const RectTransform& bar, float extent) const {
    const Vector2 s = bar.sizeDelta;
    return orientation == Orientation::Horizontal ? Vector2{extent, s.y} : Vector2{s.x, extent};
}

void UIBarGraph::UpdateBars() {
    if (bars.empty()) return;
    for (const Bar& b : bars)
        if (EngineObject* o = b.barTransform.Get())
            o->Transform().sizeDelta = TargetSize(o->Transform(), Extent(b));
}

void UIBarGraph::UpdateBarsAnimated() {
    if (bars.empty()) return;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        EngineObject* o = b.barTransform.Get();
        if (!o) continue;
        RectTransform& rt = o->Transform();
        const Vector2 target = TargetSize(rt, Extent(b));
        // Emptied at once, after target is worked out, so the bar has no length while it waits for
        // its delay.
        rt.sizeDelta = TargetSize(rt, 0);
        Tweens::To([&rt] { return rt.sizeDelta; }, [&rt](Vector2 v) { rt.sizeDelta = v; }, target, 0.7f)
            .SetEase(Ease::OutBack)
            .SetDelay(StartDelay(static_cast<int>(i)))
            .SetTarget(o->Watch());
    }
}

}  // namespace oudiro

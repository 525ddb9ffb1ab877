/*
 * Keeps a value and a handle size, both 0 to 1, and shows them by setting the handle's anchors
 * along the bar. Pointer input becomes a value through FractionAlong and passes through Set, which
 * notifies listeners only on a real change.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineObject.h"

namespace oudiro {

void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Scrollbar::UpdateVisuals() {
    EngineObject* handle = handleRect.Get();
    if (!handle) return;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // The handle travels over what its size leaves free: value 0.5 with size 0.2 spans 0.4 to 0.6.
    float lo = value * (1 - size);
    if (reversed) lo = 1 - size - lo;
    auto& t = handle->Transform();
    (horizontal ? t.anchorMin.x : t.anchorMin.y) = lo;
    (horizontal ? t.anchorMax.x : t.anchorMax.y) = lo + size;
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    if (!interactable || size >= 1) return;
    // The handle's middle goes under the pointer.
    const float f = FractionAlong(Transform().WorldRect(), direction, e.position);
    // Inverse of the placement in UpdateVisuals: f = 0.7 with size 0.2 gives 0.75. A full-size
    // handle has returned above, so the divisor is not zero.
    SetValue((f - size / 2) / (1 - size));
}

}  // namespace oudiro

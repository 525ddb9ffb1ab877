/*
 * Maps pointer and key input to a value in a range and shows it through the anchors of a fill and
 * a handle. Input ends in Set, which limits and rounds the value, redraws and then notifies, so a
 * listener sees visuals that already match. FractionAlong also serves the scrollbar.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineObject.h"

namespace oudiro {

// Gives the pointer's place along the bar, 0 at the end where the direction starts. For a bar from
// x = 100, 200 wide, a pointer at 150 gives 0.25 left to right and 0.75 right to left. A bar
// without length gives 0.
float FractionAlong(const Rect& r, SliderDirection d, Vector2 p) {
    const bool horizontal = d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
    const float size = horizontal ? r.width : r.height;
    if (size <= 0) return 0;
    float f = std::clamp(horizontal ? (p.x - r.x) / size : (p.y - r.y) / size, 0.0f, 1.0f);
    if (d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom) f = 1 - f;
    return f;
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Swapped limits work: from 10 down to 0, value 4 gives
    // 0.6.
    return maxValue == minValue ? 0 : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // std::clamp needs its bounds in order, so they are sorted in case minValue is the larger.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding, so a drag from 4.1 to 4.3 on a whole-number slider raises no event.
    if (v == value) return;
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    // The fill stretches from the starting end to the value: at 0.3 it spans 0 to 0.3, or 0.7 to 1
    // when reversed. The handle's two anchors meet at the value itself.
    if (EngineObject* fill = fillRect.Get()) {
        auto& t = fill->Transform();
        set(t.anchorMin, reversed ? 1 - n : 0);
        set(t.anchorMax, reversed ? 1 : n);
    }
    if (EngineObject* handle = handleRect.Get()) {
        auto& t = handle->Transform();
        set(t.anchorMin, reversed ? 1 - n : n);
        set(t.anchorMax, reversed ? 1 - n : n);
    }
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (interactable) SetNormalizedValue(FractionAlong(Transform().WorldRect(), direction, e.position));
}

void Slider::OnDrag(const PointerEventData& e) {
    OnPointerDown(e);
}

void Slider::OnKeyEvent(const InputEvent& e) {
    if (!interactable || e.type != InputEventType::KeyDown) return;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int sign = 0;
    if (horizontal && e.key == KeyCode::RightArrow) sign = 1;
    if (horizontal && e.key == KeyCode::LeftArrow) sign = -1;
    if (!horizontal && e.key == KeyCode::UpArrow) sign = 1;
    if (!horizontal && e.key == KeyCode::DownArrow) sign = -1;
    if (sign == 0) return;
    // Arrows follow the screen, not the value: with a right-to-left slider the right arrow lowers
    // the value, which moves the handle right.
    if (reversed) sign = -sign;
    // A step is one unit for whole numbers, otherwise a tenth of the range; Set stops it at the
    // limits.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value + static_cast<float>(sign) * step);
}

}  // namespace oudiro

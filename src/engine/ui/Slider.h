#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

// Which way a slider's or scrollbar's value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// The fraction of `rect` along a direction that `screenPoint` lies at, clamped to 0..1.
float FractionAlong(const Rect& rect, SliderDirection direction, Vector2 screenPoint);

// A value between minValue and maxValue, set by pressing or dragging along the object's
// rectangle, or with the arrow keys of its axis while selected. The fill and the handle follow it
// through their anchors.
class Slider : public Component, public IPointerDownHandler, public IDragHandler, public ISelectHandler {
public:
    WeakRef<EngineObject> fillRect;
    WeakRef<EngineObject> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnKeyEvent(const InputEvent& e) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float value = 0;
};

}  // namespace oudiro

#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

namespace oudiro {

// A handle of `size` (the visible part, 0..1) whose place along the bar is `value` (0..1). A
// scroll rect linked to it keeps both in step with its content; pressing or dragging the bar
// moves the handle's middle to the pointer.
class Scrollbar : public Component, public IPointerDownHandler, public IDragHandler {
public:
    WeakRef<EngineObject> handleRect;
    SliderDirection direction = SliderDirection::BottomToTop;
    bool interactable = true;
    Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return size; }
    void SetSize(float s);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override { OnPointerDown(e); }

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float value = 0;
    float size = 0.2f;
};

}  // namespace oudiro

#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

class EngineObject;

// Scrolls its content inside the viewport by dragging, clamped so the content never leaves the
// viewport's edges. normalizedPosition is 0 at the left and bottom, 1 at the right and top.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    WeakRef<EngineObject> content;
    WeakRef<EngineObject> viewport;  // this object when empty
    bool horizontal = false;
    bool vertical = true;
    Event<Vector2> onValueChanged;

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}

private:
    Rect ViewportLocal() const;
    void Clamp();
};

}  // namespace oudiro

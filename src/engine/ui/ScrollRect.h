#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

class EngineObject;
class Scrollbar;

// Scrolls its content inside the viewport by dragging, clamped so the content never leaves the
// viewport's edges; the wheel scrolls it too. normalizedPosition is 0 at the left and bottom, 1 at
// the right and top. Linked scrollbars show the visible part and its place, and move it.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    WeakRef<EngineObject> content;
    WeakRef<EngineObject> viewport;  // this object when empty
    bool horizontal = false;
    bool vertical = true;
    WeakRef<Scrollbar> horizontalScrollbar;
    WeakRef<Scrollbar> verticalScrollbar;
    float scrollSensitivity = 20;  // pixels per wheel line
    Event<Vector2> onValueChanged;

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}
    void OnScroll(const PointerEventData& e) override;

protected:
    void Update() override;

private:
    void SyncScrollbars();
    Rect ViewportLocal() const;
    void Clamp();
    Scrollbar* linkedH = nullptr;
    Scrollbar* linkedV = nullptr;
    ScopedSubscription hSub, vSub;
    bool syncing = false;
};

}  // namespace oudiro

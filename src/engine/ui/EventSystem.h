#pragma once

#include <cstdint>
#include <vector>

#include "engine/Input.h"
#include "engine/Liveness.h"
#include "engine/Math.h"

namespace oudiro {

class EngineObject;
class Graphic;
class Scene;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};              // screen pixels
    Vector2 pressPosition{};         // where the press began
    Vector2 delta{};                 // since the previous pointer event
    EngineObject* target = nullptr;  // the object the handler sits on
};

// Components that take pointer events implement these. The event goes to the first object from
// the hit one upwards whose component implements the interface.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData&) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData&) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData&) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData&) = 0;
};

// Turns the frame's pointer events into taps (down and up without a drag: click) and drags on
// the top-most raycast target. Top-most is the last one drawn: root canvases by sorting order,
// then depth first in sibling order. A graphic is a target when it is active, a raycast target,
// contains the point, lies inside every mask above it, and no canvas group above it blocks.
class EventSystem {
public:
    float dragThreshold = 10;  // pixels a press moves before it becomes a drag

    // The top-most raycast target at a screen point, or null.
    static Graphic* Raycast(const Scene& scene, Vector2 screenPoint);
    // Every raycast target at the point, top-most first.
    static std::vector<Graphic*> RaycastAll(const Scene& scene, Vector2 screenPoint);

    void Process(Scene& scene, const std::vector<InputEvent>& events);

private:
    struct Press {
        bool down = false;
        bool dragging = false;
        Vector2 pressPosition{};
        Vector2 last{};
        EngineObject* pressHandler = nullptr;
        LivenessWatch pressWatch;
        EngineObject* clickHandler = nullptr;
        LivenessWatch clickWatch;
        EngineObject* dragHandler = nullptr;
        LivenessWatch dragWatch;
    };
    Press press;
};

}  // namespace oudiro

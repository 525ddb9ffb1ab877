#pragma once

#include <cstdint>
#include <map>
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
    bool pressed = false;            // a press is held (hover events)
    Vector2 scroll{};                // wheel lines (scroll events)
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

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData&) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData&) = 0;
};
// A component that takes the keyboard focus when pressed: the selected one gets key and text
// events until another is pressed or the selection is cleared.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Key downs, typed text and compositions while selected.
    virtual void OnKeyEvent(const InputEvent&) {}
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

    // Forgets the presses held (no up, click or drag end follows): input was switched off.
    void CancelPresses() { presses.clear(); }

    // The object whose ISelectHandler has the keyboard focus, or null.
    EngineObject* Selected() const { return selectedWatch.IsAlive() ? selected : nullptr; }
    void SetSelected(EngineObject* object);
    // The objects the pointer is over, deepest first.
    std::vector<EngineObject*> Hovered(int pointerId = 0, bool touch = false) const;
    // Whether a press held now would click the object when released (it took the press, and the
    // press has not become a drag).
    bool HoldsClickOn(const EngineObject* object) const;

private:
    void UpdateHover(Scene& scene, const InputEvent& e, bool pressed);
    void ExitAll(const InputEvent& e);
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
    struct Hover {
        std::vector<EngineObject*> objects;  // deepest first
        std::vector<LivenessWatch> watches;
    };
    static int SlotOf(const InputEvent& e) { return e.touch ? e.pointerId : -1 - e.pointerId; }
    std::map<int, Press> presses;  // by pointer
    std::map<int, Hover> hovers;
    EngineObject* selected = nullptr;
    LivenessWatch selectedWatch;
};

}  // namespace oudiro

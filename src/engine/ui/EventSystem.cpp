/*
 * Turns raw input events into handler calls on scene objects. Pointer events are hit-tested
 * against the canvases, and the nearest object at or above the hit with a fitting handler receives
 * the call. Two tables keyed by pointer slot last between events: presses holds what a held
 * pointer started on, and hovers holds the chain of objects under it. Handlers may destroy
 * objects, so stored ones are paired with liveness watches. Keys and text go to the selected
 * object instead.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/EngineLog.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

namespace {

// Only the first active, enabled component of the kind counts; further ones on the same object get
// no call.
template <class H>
H* HandlerOn(EngineObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

// The first object from `from` upwards with a live handler of kind H.
template <class H>
EngineObject* FindHandler(EngineObject* from) {
    for (EngineObject* o = from; o; o = o->Parent())
        if (HandlerOn<H>(*o)) return o;
    return nullptr;
}

// The watch is tested before o is touched, since o may have been stored by an earlier event. The
// handler is looked up again, as it may have been disabled since. data is a copy, so setting
// target stays local, and an exception is logged so that the remaining events still run.
template <class H, class F>
void Send(EngineObject* o, const LivenessWatch& watch, PointerEventData data, F&& call) {
    if (!o || !watch.IsAlive()) return;
    H* h = HandlerOn<H>(*o);
    if (!h) return;
    data.target = o;
    try {
        call(*h, data);
    } catch (...) {
        EngineLog::CurrentException();
    }
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(const Scene& scene, Vector2 p) {
    std::vector<Graphic*> hits;
    const RectTransform::ReadPass pass;
    WalkCanvases(scene, [&](Graphic& g, const CanvasWalkState& s) {
        if (!g.raycastTarget || s.raycastsBlocked) return;
        if (s.clipped && !s.clip.Contains(p)) return;
        if (!g.RaycastContains(p)) return;
        hits.push_back(&g);
    });
    // The walk yields drawing order, back to front; reversing it puts the topmost graphic first,
    // which is the one Raycast takes.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::Raycast(const Scene& scene, Vector2 p) {
    auto hits = RaycastAll(scene, p);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::SetSelected(EngineObject* object) {
    EngineObject* old = Selected();
    if (old == object) return;
    // Stored before the callbacks, so they run with the new selection already in place.
    selected = object;
    selectedWatch = object ? object->Watch() : LivenessWatch{};
    try {
        if (old)
            if (auto* h = HandlerOn<ISelectHandler>(*old)) h->OnDeselect();
        // OnDeselect may have destroyed the new object, hence the second look at its watch.
        if (object && selectedWatch.IsAlive())
            if (auto* h = HandlerOn<ISelectHandler>(*object)) h->OnSelect();
    } catch (...) {
        EngineLog::CurrentException();
    }
}

std::vector<EngineObject*> EventSystem::Hovered(int pointerId, bool touch) const {
    InputEvent e;
    e.pointerId = pointerId;
    e.touch = touch;
    std::vector<EngineObject*> out;
    auto it = hovers.find(SlotOf(e));
    if (it == hovers.end()) return out;
    for (std::size_t i = 0; i < it->second.objects.size(); ++i)
        if (it->second.watches[i].IsAlive()) out.push_back(it->second.objects[i]);
    return out;
}

// Rebuilds the chain from the hit object up to its root and calls only the objects that differ.
// Moving from A to B under the same parent P sends exit to A and enter to B, and nothing to P.
// With no hit the chain is empty and whatever was hovered gets an exit.
void EventSystem::UpdateHover(Scene& scene, const InputEvent& e, bool pressed) {
    Hover now;
    Graphic* hit = Raycast(scene, e.position);
    for (EngineObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent()) {
        now.objects.push_back(o);
        now.watches.push_back(o->Watch());
    }
    Hover& was = hovers[SlotOf(e)];
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    data.pressed = pressed;
    auto has = [](const Hover& h, EngineObject* o) {
        return std::find(h.objects.begin(), h.objects.end(), o) != h.objects.end();
    };
    // The loops work on local copies, since a handler may change hovers while they run.
    const Hover old = was;
    was = now;
    for (std::size_t i = 0; i < old.objects.size(); ++i)
        if (!has(now, old.objects[i]))
            Send<IPointerExitHandler>(old.objects[i], old.watches[i], data,
                                      [](auto& h, const auto& d) { h.OnPointerExit(d); });
    // Backwards, so parents are entered before their children; the exits above go child first.
    for (std::size_t i = now.objects.size(); i-- > 0;)
        if (!has(old, now.objects[i]))
            Send<IPointerEnterHandler>(now.objects[i], now.watches[i], data,
                                       [](auto& h, const auto& d) { h.OnPointerEnter(d); });
}

void EventSystem::ExitAll(const InputEvent& e) {
    auto it = hovers.find(SlotOf(e));
    if (it == hovers.end()) return;
    const Hover old = std::move(it->second);
    hovers.erase(it);
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    for (std::size_t i = 0; i < old.objects.size(); ++i)
        Send<IPointerExitHandler>(old.objects[i], old.watches[i], data,
                                  [](auto& h, const auto& d) { h.OnPointerExit(d); });
}

void EventSystem::Process(Scene& scene, const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (e.type == InputEventType::KeyDown || e.type == InputEventType::TextInput ||
            e.type == InputEventType::TextEditing) {
            if (EngineObject* s = Selected()) {
                try {
                    if (auto* h = HandlerOn<ISelectHandler>(*s)) h->OnKeyEvent(e);
                } catch (...) {
                    EngineLog::CurrentException();
                }
            }
            continue;
        }
        if (e.type == InputEventType::Wheel) {
            Graphic* hit = Raycast(scene, e.position);
            if (EngineObject* o = FindHandler<IScrollHandler>(hit ? &hit->Object() : nullptr)) {
                PointerEventData data;
                data.pointerId = e.pointerId;
                data.position = e.position;
                data.scroll = e.scroll;
                Send<IScrollHandler>(o, o->Watch(), data, [](auto& h, const auto& d) { h.OnScroll(d); });
            }
            continue;
        }
        if (e.type != InputEventType::PointerDown && e.type != InputEventType::PointerMove &&
            e.type != InputEventType::PointerUp)
            continue;
        // This creates the entry if there is none, so the move and up cases erase it when the
        // pointer is not down.
        Press& press = presses[SlotOf(e)];
        PointerEventData data;
        data.pointerId = e.pointerId;
        data.position = e.position;
        data.pressPosition = press.pressPosition;
        data.delta = e.position - press.last;
        data.pressed = press.down;
        switch (e.type) {
            case InputEventType::PointerDown: {
                press = {};
                press.down = true;
                press.pressPosition = press.last = e.position;
                data.pressPosition = e.position;
                data.delta = {};
                data.pressed = true;
                UpdateHover(scene, e, true);
                // Cast again, because the hover handlers just called may have changed the scene.
                Graphic* hit = Raycast(scene, e.position);
                EngineObject* at = hit ? &hit->Object() : nullptr;
                // Each kind is sought on its own, so one press can involve several objects: a
                // button inside a draggable list takes the click while the list takes the drag.
                if ((press.pressHandler = FindHandler<IPointerDownHandler>(at)))
                    press.pressWatch = press.pressHandler->Watch();
                if ((press.clickHandler = FindHandler<IPointerClickHandler>(at)))
                    press.clickWatch = press.clickHandler->Watch();
                if ((press.dragHandler = FindHandler<IDragHandler>(at)))
                    press.dragWatch = press.dragHandler->Watch();
                // A press over nothing selectable clears the selection. This runs before
                // OnPointerDown, so a selection made there stands.
                SetSelected(FindHandler<ISelectHandler>(at));
                Send<IPointerDownHandler>(press.pressHandler, press.pressWatch, data,
                                          [](auto& h, const auto& d) { h.OnPointerDown(d); });
                break;
            }
            case InputEventType::PointerMove: {
                UpdateHover(scene, e, press.down);
                if (!press.down) {
                    presses.erase(SlotOf(e));
                    break;
                }
                // With a dragThreshold of 10, a press at (0, 0) moved to (6, 0) stays a press; at
                // (6, 8) the distance is 10 and dragging starts, with the first OnDrag in the same
                // event.
                if (!press.dragging && (e.position - press.pressPosition).Magnitude() >= dragThreshold &&
                    press.dragHandler) {
                    press.dragging = true;
                    Send<IBeginDragHandler>(press.dragHandler, press.dragWatch, data,
                                            [](auto& h, const auto& d) { h.OnBeginDrag(d); });
                }
                if (press.dragging)
                    Send<IDragHandler>(press.dragHandler, press.dragWatch, data,
                                       [](auto& h, const auto& d) { h.OnDrag(d); });
                press.last = e.position;
                break;
            }
            case InputEventType::PointerUp: {
                if (!press.down) {
                    presses.erase(SlotOf(e));
                    break;
                }
                // Copied because the erase destroys what press refers to. Erasing before the calls
                // also means HoldsClickOn no longer counts this press while the handlers run.
                Press ended = press;
                presses.erase(SlotOf(e));
                Send<IPointerUpHandler>(ended.pressHandler, ended.pressWatch, data,
                                        [](auto& h, const auto& d) { h.OnPointerUp(d); });
                Graphic* hit = Raycast(scene, e.position);
                EngineObject* at = hit ? &hit->Object() : nullptr;
                // The drop is sent before the end of the drag. A drag rules out a click, even when
                // released where it began.
                if (ended.dragging) {
                    if (EngineObject* drop = FindHandler<IDropHandler>(at))
                        Send<IDropHandler>(drop, drop->Watch(), data,
                                           [](auto& h, const auto& d) { h.OnDrop(d); });
                    Send<IEndDragHandler>(ended.dragHandler, ended.dragWatch, data,
                                          [](auto& h, const auto& d) { h.OnEndDrag(d); });
                } else if (ended.clickHandler &&
                           FindHandler<IPointerClickHandler>(at) == ended.clickHandler) {
                    // Press and release may hit different graphics, such as a label and an icon,
                    // as long as both lead up to the same click handler.
                    Send<IPointerClickHandler>(ended.clickHandler, ended.clickWatch, data,
                                               [](auto& h, const auto& d) { h.OnPointerClick(d); });
                }
                // A finger leaves the screen; the mouse stays where it is.
                if (e.touch)
                    ExitAll(e);
                else
                    UpdateHover(scene, e, false);
                break;
            }
            default:
                break;
        }
    }
}

// Follows the click rule above: a press stops counting once it turns into a drag.
bool EventSystem::HoldsClickOn(const EngineObject* object) const {
    for (const auto& [slot, press] : presses)
        if (press.down && !press.dragging && press.clickHandler == object && press.clickWatch.IsAlive())
            return true;
    return false;
}

}  // namespace oudiro

#include "engine/Input.h"

#include <algorithm>

namespace oudiro {

namespace {
bool IsPointerOrKey(InputEventType t) {
    return t != InputEventType::FileDrop;
}
// Fingers and the mouse may share an id; they are kept apart.
int SlotOf(const InputEvent& e) {
    return e.touch ? e.pointerId : -1 - e.pointerId;
}
}  // namespace

void Input::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (enabled) return;
    up.insert(held.begin(), held.end());
    held.clear();
    down.clear();
    active.clear();
    pointerHeld = false;
}

void Input::TakePending() {
    events.clear();
    events.swap(pending);
    if (!enabled)
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [](const InputEvent& e) { return IsPointerOrKey(e.type); }),
                     events.end());
    down.clear();
    up.clear();
    pointerDown = pointerUp = false;
    scrollDelta = {};
    typed.clear();
    dropped.clear();
    // Lifted pointers were reported last frame; the rest stand still until they move.
    for (auto it = active.begin(); it != active.end();) {
        if (it->second.phase == Touch::Phase::Ended) {
            it = active.erase(it);
        } else {
            it->second.phase = Touch::Phase::Stationary;
            ++it;
        }
    }
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEventType::KeyDown:
                mods = e.mods;
                // A key already held repeats: no new edge.
                if (held.insert(e.key).second) down.insert(e.key);
                break;
            case InputEventType::KeyUp:
                mods = e.mods;
                if (held.erase(e.key)) up.insert(e.key);
                break;
            case InputEventType::PointerDown: {
                active[SlotOf(e)] = {e.pointerId, e.position, Touch::Phase::Began, e.touch};
                if (!pointerHeld) {
                    pointerHeld = pointerDown = true;
                    primaryId = e.pointerId;
                    primaryIsTouch = e.touch;
                }
                if (pointerHeld && primaryId == e.pointerId && primaryIsTouch == e.touch)
                    pointerPosition = e.position;
                break;
            }
            case InputEventType::PointerMove: {
                if (auto it = active.find(SlotOf(e)); it != active.end()) {
                    it->second.position = e.position;
                    if (it->second.phase != Touch::Phase::Began) it->second.phase = Touch::Phase::Moved;
                }
                // A hovering mouse moves the primary pointer too.
                if ((pointerHeld && primaryId == e.pointerId && primaryIsTouch == e.touch) ||
                    (!pointerHeld && !e.touch))
                    pointerPosition = e.position;
                break;
            }
            case InputEventType::PointerUp: {
                if (auto it = active.find(SlotOf(e)); it != active.end()) {
                    it->second.position = e.position;
                    it->second.phase = Touch::Phase::Ended;
                }
                if (pointerHeld && primaryId == e.pointerId && primaryIsTouch == e.touch) {
                    pointerHeld = false;
                    pointerUp = true;
                    pointerPosition = e.position;
                }
                break;
            }
            case InputEventType::TextInput:
                typed += e.text;
                break;
            case InputEventType::Wheel:
                scrollDelta = scrollDelta + e.scroll;
                break;
            case InputEventType::FileDrop:
                dropped.push_back(e.text);
                break;
            default:
                break;
        }
    }
    touches.clear();
    for (const auto& [slot, t] : active) touches.push_back(t);
}

}  // namespace oudiro

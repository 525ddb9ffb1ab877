#include "engine/Input.h"

namespace oudiro {

void Input::TakePending() {
    events.clear();
    events.swap(pending);
    text.clear();
    text.swap(pendingText);
    down.clear();
    up.clear();
    for (const InputEvent& e : events) {
        if (e.type == InputEventType::KeyDown) {
            // A key already held repeats: no new edge.
            if (held.insert(e.key).second) down.insert(e.key);
        } else if (e.type == InputEventType::KeyUp) {
            if (held.erase(e.key)) up.insert(e.key);
        }
    }
}

}  // namespace oudiro

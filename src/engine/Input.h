#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"

namespace oudiro {

enum class KeyCode : std::uint16_t { None = 0, Escape = 27, Return = 13, Space = 32, Backspace = 8, Tab = 9 };

enum class InputEventType : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

// One event of the platform: a touch or mouse pointer in screen pixels (origin bottom-left, y up),
// or a key.
struct InputEvent {
    InputEventType type = InputEventType::PointerDown;
    Vector2 position{};
    int pointerId = 0;
    KeyCode key = KeyCode::None;
};

// What the platform delivered this frame. Key state follows Unity-like edges: GetKeyDown is true
// only in the frame whose events held the key-down.
class Input {
public:
    bool GetKeyDown(KeyCode key) const { return down.contains(key); }
    bool GetKeyUp(KeyCode key) const { return up.contains(key); }
    bool GetKey(KeyCode key) const { return held.contains(key); }
    const std::vector<InputEvent>& FrameEvents() const { return events; }
    // The text typed this frame (UTF-8, as the platform's text input composed it).
    const std::string& FrameText() const { return text; }

    // The platform queues events; the engine moves them into the frame at its start.
    void Queue(const InputEvent& e) { pending.push_back(e); }
    void QueueText(const std::string& typed) { pendingText += typed; }
    void BeginFrame() {
        // Most frames bring no input and the last one had none either, so it left no edges.
        if (pending.empty() && events.empty() && pendingText.empty() && text.empty()) return;
        TakePending();
    }

private:
    void TakePending();

    std::vector<InputEvent> pending;
    std::vector<InputEvent> events;
    std::string pendingText, text;
    std::unordered_set<KeyCode> down, up, held;
};

}  // namespace oudiro

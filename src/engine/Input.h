#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"

namespace oudiro {

// Keys by the character they type (lower-case letters, digits, punctuation) and, above 255, the
// keys that type nothing.
enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F12 = 293,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};

// A printable key by its character: KeyOfChar('a'), KeyOfChar('7').
constexpr KeyCode KeyOfChar(char c) {
    return static_cast<KeyCode>(static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
}

// Modifier keys held with a key event.
enum KeyMods : std::uint8_t { ModNone = 0, ModShift = 1, ModCtrl = 2, ModAlt = 4 };

enum class InputEventType : std::uint8_t {
    PointerDown,
    PointerMove,  // with a press held a drag, without one a hover
    PointerUp,
    KeyDown,
    KeyUp,
    TextInput,    // committed text in `text`
    TextEditing,  // an input method's composition in `text`, its cursor at editStart
    Wheel,        // `scroll` in lines, y up
    FileDrop,     // a file dropped on the window, its path in `text`
};

// One event of the platform: a touch or mouse pointer in screen pixels (origin bottom-left, y up),
// a key, typed text, a wheel turn or a dropped file.
struct InputEvent {
    InputEventType type = InputEventType::PointerDown;
    Vector2 position{};
    int pointerId = 0;
    KeyCode key = KeyCode::None;
    std::uint8_t mods = ModNone;
    std::string text{};
    int editStart = 0;
    int editLength = 0;
    Vector2 scroll{};
    bool touch = false;  // a finger rather than the mouse
};

// A finger (or the mouse) on the screen this frame.
struct Touch {
    enum class Phase : std::uint8_t { Began, Moved, Stationary, Ended };
    int id = 0;
    Vector2 position{};
    Phase phase = Phase::Began;
    bool touch = false;
};

// What the platform delivered this frame. Key and pointer state follow Unity-like edges:
// GetKeyDown is true only in the frame whose events held the key-down. While input is switched
// off, pointer, key, text and wheel events are dropped before anything sees them.
class Input {
public:
    bool GetKeyDown(KeyCode key) const { return down.contains(key); }
    bool GetKeyUp(KeyCode key) const { return up.contains(key); }
    bool GetKey(KeyCode key) const { return held.contains(key); }
    // Modifiers of the last key event.
    std::uint8_t Modifiers() const { return mods; }
    const std::vector<InputEvent>& FrameEvents() const { return events; }
    // The text typed this frame (UTF-8, as the platform's text input composed it).
    const std::string& FrameText() const { return typed; }

    // The primary pointer: the mouse, or the first finger down while none was.
    Vector2 PointerPosition() const { return pointerPosition; }
    bool GetPointerDown() const { return pointerDown; }
    bool GetPointer() const { return pointerHeld; }
    bool GetPointerUp() const { return pointerUp; }
    // Every pointer held this frame and those lifted in it, by id.
    const std::vector<Touch>& Touches() const { return touches; }
    Vector2 ScrollDelta() const { return scrollDelta; }
    // Text committed this frame, and files dropped on the window this frame.
    const std::string& InputString() const { return typed; }
    const std::vector<std::string>& DroppedFiles() const { return dropped; }

    bool Enabled() const { return enabled; }
    // Off blocks every pointer and key to the game and UI (a dropped file still arrives); keys and
    // pointers held are let go.
    void SetEnabled(bool value);

    // The platform queues events; the engine moves them into the frame at its start.
    void Queue(const InputEvent& e) { pending.push_back(e); }
    void BeginFrame() {
        // Most frames bring no input and the last one had none either, so it left no edges.
        if (pending.empty() && events.empty()) return;
        TakePending();
    }

private:
    void TakePending();

    std::vector<InputEvent> pending;
    std::vector<InputEvent> events;
    std::unordered_set<KeyCode> down, up, held;
    std::uint8_t mods = ModNone;
    bool enabled = true;
    Vector2 pointerPosition{};
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    bool primaryIsTouch = false;
    int primaryId = 0;
    std::map<int, Touch> active;  // by id, fingers and mouse apart (mouse ids are negative - 1)
    std::vector<Touch> touches;
    Vector2 scrollDelta{};
    std::string typed;
    std::vector<std::string> dropped;
};

}  // namespace oudiro

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace oudiro::DevGUI {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GUIColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const GUIColor&, const GUIColor&) = default;
};

inline constexpr GUIColor White{1, 1, 1, 1};

// A skin style for buttons: its font style and the text colour of its looks. A style whose
// normal look is its hovered look always looks hovered.
struct GUIStyle {
    FontStyle fontStyle = FontStyle::Normal;
    std::optional<GUIColor> hoverText;
    bool normalLooksHovered = false;
};

// Layout options of one widget: a fixed width (0 keeps the natural width) and whether it may
// stretch across its row.
struct GUIOptions {
    float width = 0;
    bool stretch = true;
    static GUIOptions Width(float w) { return {w, false}; }
    static GUIOptions NoStretch() { return {0, false}; }
};

// The immediate-mode GUI layer the developer tools draw with: every pass lays out and draws the
// widgets anew, and a widget's return value is what the player did to it in this pass. Two
// implementations: Dear ImGui over the game window, and a recorder for tests.
//
// The global state below is read by each widget as it is drawn: `enabled` off greys a widget out
// and makes it ignore input; `color` tints its text; the skin's label and button fonts.
class IGUILayer {
public:
    virtual ~IGUILayer() = default;

    virtual void Label(std::string_view text, const GUIOptions& options = {}) = 0;
    // True when the button was clicked in this pass (never while disabled).
    virtual bool Button(std::string_view text, const GUIOptions& options = {},
                        const GUIStyle* style = nullptr) = 0;
    // The toggle's state after this pass.
    virtual bool Toggle(bool value, std::string_view text) = 0;
    // The field's text after this pass.
    virtual std::string TextField(std::string_view text, const GUIOptions& options = {}) = 0;
    // Opens a scroll view at the offset; returns the offset the view has after this pass.
    virtual Vector2 BeginScrollView(Vector2 offset) = 0;
    virtual void EndScrollView() = 0;
    virtual void BeginHorizontal(const GUIOptions& options = {}) = 0;
    virtual void EndHorizontal() = 0;
    virtual void BeginVertical() = 0;
    virtual void EndVertical() = 0;
    virtual void Space(float pixels) = 0;
    virtual void FlexibleSpace() = 0;

    bool enabled = true;
    GUIColor color = White;
    FontStyle labelFont = FontStyle::Normal;
    FontStyle buttonFont = FontStyle::Normal;
};

}  // namespace oudiro::DevGUI

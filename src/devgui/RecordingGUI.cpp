/*
 * Answers widget calls from queues filled beforehand and appends one entry per call to a list. A
 * queued click, toggle value, typed text or scroll offset is erased when it is used, so it acts
 * once. BeginPass clears the entries and the field counter but not these queues, so an unused
 * action waits for a later pass.
 */
#include "devgui/RecordingGUI.h"

#include <algorithm>

namespace oudiro::DevGUI {

// Stamps the entry with the layer's current enabled flag and color. The reference points into the
// vector, so it holds only until the next Add or BeginPass.
RecordingGUI::Entry& RecordingGUI::Add(std::string kind, std::string_view text, FontStyle font) {
    Entry& e = entries.emplace_back();
    e.kind = std::move(kind);
    e.text = std::string(text);
    e.enabled = enabled;
    e.color = color;
    e.font = font;
    return e;
}

std::vector<std::string> RecordingGUI::Texts() const {
    std::vector<std::string> out;
    for (const Entry& e : entries)
        if (e.kind == "Label" || e.kind == "Button" || e.kind == "Toggle" || e.kind == "TextField")
            out.push_back(e.text);
    return out;
}

const RecordingGUI::Entry* RecordingGUI::Find(const std::string& kind, const std::string& text) const {
    for (const Entry& e : entries)
        if (e.kind == kind && e.text == text) return &e;
    return nullptr;
}

void RecordingGUI::Label(std::string_view text, const GUIOptions& options) {
    Add("Label", text, labelFont).options = options;
}

bool RecordingGUI::Button(std::string_view text, const GUIOptions& options, const GUIStyle* style) {
    // A style's font replaces the layer's button font in the record.
    Entry& e = Add("Button", text, style ? style->fontStyle : buttonFont);
    e.options = options;
    e.style = style;
    auto it = std::find(clicks.begin(), clicks.end(), text);
    // A disabled button leaves its click queued. With two enabled "Reset" buttons and one click
    // queued, only the first returns true.
    if (it == clicks.end() || !enabled) return false;
    clicks.erase(it);
    return true;
}

bool RecordingGUI::Toggle(bool value, std::string_view text) {
    Add("Toggle", text, FontStyle::Normal);
    auto it = toggles.find(std::string(text));
    if (it == toggles.end() || !enabled) return value;
    const bool set = it->second;
    toggles.erase(it);
    return set;
}

std::string RecordingGUI::TextField(std::string_view text, const GUIOptions& options) {
    Add("TextField", text, FontStyle::Normal).options = options;
    // The counter advances for disabled and untouched fields too, so key 2 is the pass's third
    // field.
    auto it = typed.find(fieldIndex++);
    if (it == typed.end() || !enabled) return std::string(text);
    std::string set = std::move(it->second);
    typed.erase(it);
    return set;
}

Vector2 RecordingGUI::BeginScrollView(Vector2 offset) {
    Add("BeginScroll", {}, FontStyle::Normal);
    // The first scroll view drawn takes the queued offset, even while the layer is disabled.
    if (!scroll) return offset;
    const Vector2 set = *scroll;
    scroll.reset();
    return set;
}

void RecordingGUI::EndScrollView() {
    Add("EndScroll", {}, FontStyle::Normal);
}

void RecordingGUI::BeginHorizontal(const GUIOptions& options) {
    Add("BeginRow", {}, FontStyle::Normal).options = options;
}

void RecordingGUI::EndHorizontal() {
    Add("EndRow", {}, FontStyle::Normal);
}

void RecordingGUI::BeginVertical() {
    Add("BeginColumn", {}, FontStyle::Normal);
}

void RecordingGUI::EndVertical() {
    Add("EndColumn", {}, FontStyle::Normal);
}

void RecordingGUI::Space(float pixels) {
    Add("Space", {}, FontStyle::Normal).pixels = pixels;
}

void RecordingGUI::FlexibleSpace() {
    Add("FlexibleSpace", {}, FontStyle::Normal);
}

}  // namespace oudiro::DevGUI

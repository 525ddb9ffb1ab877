#pragma once

#include <map>
#include <string>
#include <vector>

#include "devgui/GUILayer.h"

namespace oudiro::DevGUI {

// A GUI layer for tests: it records every widget of a pass with the state it was drawn in, and
// plays back what a developer does (a click on a button by its text, a toggle set, a text typed
// into the n-th text field of the pass).
//
//   RecordingGUI gui;
//   gui.Click("Reset");
//   root.Draw(gui);        // the button "Reset" returns true in this pass
//   gui.Texts();           // what was shown, in order
class RecordingGUI : public IGUILayer {
public:
    struct Entry {
        std::string kind;  // Label, Button, Toggle, TextField, BeginScroll, EndScroll, BeginRow,
                           // EndRow, BeginColumn, EndColumn, Space, FlexibleSpace
        std::string text;
        bool enabled = true;
        GUIColor color = White;
        FontStyle font = FontStyle::Normal;
        GUIOptions options;
        const GUIStyle* style = nullptr;
        float pixels = 0;
    };

    // Starts a new pass: forgets what the last one recorded.
    void BeginPass() { entries.clear(), fieldIndex = 0; }

    void Click(std::string text) { clicks.push_back(std::move(text)); }
    void SetToggle(std::string text, bool value) { toggles[std::move(text)] = value; }
    void Type(int fieldIndex, std::string text) { typed[fieldIndex] = std::move(text); }
    void ScrollTo(Vector2 offset) { scroll = offset; }

    const std::vector<Entry>& Entries() const { return entries; }
    // The texts of the shown labels, buttons, toggles and fields, in order.
    std::vector<std::string> Texts() const;
    // The first entry of the kind with the text, or null.
    const Entry* Find(const std::string& kind, const std::string& text) const;

    void Label(std::string_view text, const GUIOptions& options = {}) override;
    bool Button(std::string_view text, const GUIOptions& options = {},
                const GUIStyle* style = nullptr) override;
    bool Toggle(bool value, std::string_view text) override;
    std::string TextField(std::string_view text, const GUIOptions& options = {}) override;
    Vector2 BeginScrollView(Vector2 offset) override;
    void EndScrollView() override;
    void BeginHorizontal(const GUIOptions& options = {}) override;
    void EndHorizontal() override;
    void BeginVertical() override;
    void EndVertical() override;
    void Space(float pixels) override;
    void FlexibleSpace() override;

private:
    Entry& Add(std::string kind, std::string_view text, FontStyle font);

    std::vector<Entry> entries;
    std::vector<std::string> clicks;
    std::map<std::string, bool> toggles;
    std::map<int, std::string> typed;
    std::optional<Vector2> scroll;
    int fieldIndex = 0;
};

}  // namespace oudiro::DevGUI

#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

class Graphic;
class Text;

// An editable line (or lines) of text. Pressing it gives it the keyboard focus (and the
// platform's text input); typed text, compositions and editing keys then change it. The value
// is kept in logical order; what its text component shows is masked for passwords and put in
// display order (Arabic shaped) otherwise. Positions (caret, selection, the character limit)
// count UTF-16 units, a surrogate pair never split. While focused it draws, with its text, the
// selection beneath the text and the caret above it (both plain fills drawn by the field's object);
// Up and Down move the caret between the lines a multi-line field shows.
//   field.onSubmit.Add([](const std::string& v) { Send(v); });
class InputField : public Component, public ISelectHandler {
public:
    enum class ContentType { Standard, Password, EmailAddress, IntegerNumber };
    enum class LineType { SingleLine, MultiLine };

    WeakRef<Text> textComponent;
    WeakRef<Graphic> placeholder;  // shown while the value and composition are empty
    int characterLimit = 0;        // 0 for none
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    std::string asteriskChar = "*";
    bool interactable = true;
    Color caretColor{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
    float caretWidth = 1;          // canvas units
    float caretBlinkRate = 0.85f;  // blinks a second, shown whole after every change; 0 is steady
    Color selectionColor{168 / 255.0f, 206 / 255.0f, 1, 192 / 255.0f};
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;   // Return on a single line
    Event<const std::string&> onEndEdit;  // the focus left

    std::string GetText() const;
    // Filtered by the content type and the limit, as typing would be.
    void SetText(const std::string& utf8);
    bool IsFocused() const { return focused; }
    int CaretPosition() const { return caret; }
    int SelectionAnchor() const { return anchor; }
    void SetSelection(int anchorAt, int caretAt);
    std::string SelectedText() const;
    // What the text component is given.
    const std::string& DisplayText() const { return shown; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyEvent(const InputEvent& e) override;

    // Where the caret is drawn: its rectangle in screen pixels, from the text's current layout;
    // empty without a text component.
    Rect CaretRect() const;

protected:
    void Awake() override { Refresh(); }
    void OnDestroy() override;
    // A field that goes away gives the platform's text input back.
    void OnDisable() override;

private:
    bool Accepts(char16_t c, const std::u16string& text, int at) const;
    // Replaces the selection with what of `typed` the rules let in.
    void Insert(const std::u16string& typed);
    void DeleteSelection();
    void MoveCaret(int to, bool extend);
    int StepLeft(int from) const;
    int StepRight(int from) const;
    void Changed(const std::u16string& before);
    void Refresh();

    // A display position (UTF-16 units of the value with the composition in it) as laid out:
    // the line, and x and top from the text rectangle's left and top edges, in pixels.
    struct Place {
        std::size_t line = 0;
        float x = 0;
        float top = 0;
        float height = 0;
    };
    struct Layout;
    Layout LayOut(const DrawCommand& text) const;
    Place Locate(const Layout& layout, int displayPosition) const;
    float XAt(const Layout& layout, std::size_t line, std::size_t byteOffset) const;
    int DisplayPosition(int valuePosition) const;
    void MoveVertically(int lines, bool extend);
    void Decorate(const DrawCommand& text, std::vector<DrawCommand>& out, float alpha, bool over) const;
    bool CaretVisibleNow() const;
    void ShowCaret();
    void UpdateTextInputRect() const;

    std::u16string value;
    std::u16string composition;
    int caret = 0;
    int anchor = 0;
    bool focused = false;
    std::string shown;
    // The byte offset in `shown` of each display position.
    std::vector<std::size_t> shownAt;
    double caretShownAt = 0;  // game time of the last change or move
    bool decorating = false;  // the text component draws the caret and selection
};

}  // namespace oudiro

#pragma once

#include <string>

#include "engine/Component.h"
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
// count UTF-16 units, a surrogate pair never split.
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

protected:
    void Awake() override { Refresh(); }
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

    std::u16string value;
    std::u16string composition;
    int caret = 0;
    int anchor = 0;
    bool focused = false;
    std::string shown;
};

}  // namespace oudiro

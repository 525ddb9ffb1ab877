#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ui/Graphic.h"
#include "text/TextConvert.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {

namespace {

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

IPlatform* PlatformOrNull() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Platform() : nullptr;
}

bool HasRightToLeft(const std::u16string& s) {
    for (char16_t c : s)
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return true;
    return false;
}

}  // namespace

std::string InputField::GetText() const {
    return ToUtf8(value);
}

void InputField::SetText(const std::string& utf8) {
    const std::u16string before = value;
    value.clear();
    caret = anchor = 0;
    Insert(ToUtf16(utf8));
    Changed(before);
}

void InputField::SetSelection(int anchorAt, int caretAt) {
    const int n = static_cast<int>(value.size());
    anchor = std::clamp(anchorAt, 0, n);
    caret = std::clamp(caretAt, 0, n);
    // Never inside a surrogate pair.
    if (anchor > 0 && anchor < n && IsLow(value[anchor])) --anchor;
    if (caret > 0 && caret < n && IsLow(value[caret])) --caret;
}

std::string InputField::SelectedText() const {
    const int a = std::min(anchor, caret), b = std::max(anchor, caret);
    return ToUtf8(std::u16string_view(value).substr(a, b - a));
}

bool InputField::Accepts(char16_t c, const std::u16string& text, int at) const {
    if (c == u'\r') return false;
    if (c == u'\n') return lineType == LineType::MultiLine && contentType == ContentType::Standard;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            if (c >= u'0' && c <= u'9') return !(at == 0 && !text.empty() && text[0] == u'-');
            return c == u'-' && at == 0 && (text.empty() || text[0] != u'-');
        case ContentType::EmailAddress: {
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
            if (c == u'@') return text.find(u'@') == std::u16string::npos;
            if (c == u'.')
                return !(at > 0 && text[at - 1] == u'.') &&
                       !(at < static_cast<int>(text.size()) && text[at] == u'.');
            return std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(c) != std::u16string_view::npos;
        }
    }
    return false;
}

void InputField::DeleteSelection() {
    const int a = std::min(anchor, caret), b = std::max(anchor, caret);
    value.erase(a, b - a);
    caret = anchor = a;
}

void InputField::Insert(const std::u16string& typed) {
    DeleteSelection();
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const bool pair = IsHigh(typed[i]) && i + 1 < typed.size() && IsLow(typed[i + 1]);
        const int units = pair ? 2 : 1;
        if (!pair && (IsHigh(typed[i]) || IsLow(typed[i]))) continue;  // a lone half
        if (characterLimit > 0 && static_cast<int>(value.size()) + units > characterLimit) break;
        if (pair || Accepts(typed[i], value, caret)) {
            value.insert(static_cast<std::size_t>(caret), typed, i, units);
            caret += units;
        }
        i += units - 1;
    }
    anchor = caret;
}

int InputField::StepLeft(int from) const {
    if (from <= 0) return 0;
    --from;
    if (from > 0 && IsLow(value[from]) && IsHigh(value[from - 1])) --from;
    return from;
}

int InputField::StepRight(int from) const {
    const int n = static_cast<int>(value.size());
    if (from >= n) return n;
    ++from;
    if (from < n && IsLow(value[from]) && IsHigh(value[from - 1])) ++from;
    return from;
}

void InputField::MoveCaret(int to, bool extend) {
    caret = to;
    if (!extend) anchor = caret;
}

void InputField::Changed(const std::u16string& before) {
    Refresh();
    if (value != before) onValueChanged.Invoke(GetText());
}

void InputField::OnSelect() {
    if (!interactable || focused) return;
    focused = true;
    caret = anchor = static_cast<int>(value.size());
    if (IPlatform* p = PlatformOrNull()) p->StartTextInput();
}

void InputField::OnDeselect() {
    if (!focused) return;
    focused = false;
    composition.clear();
    if (IPlatform* p = PlatformOrNull()) p->StopTextInput();
    Refresh();
    onEndEdit.Invoke(GetText());
}

void InputField::OnDisable() {
    if (!focused) return;
    focused = false;
    composition.clear();
    if (IPlatform* p = PlatformOrNull()) p->StopTextInput();
}

void InputField::OnKeyEvent(const InputEvent& e) {
    if (!focused || !interactable) return;
    const std::u16string before = value;
    if (e.type == InputEventType::TextInput) {
        composition.clear();
        Insert(ToUtf16(e.text));
        return Changed(before);
    }
    if (e.type == InputEventType::TextEditing) {
        composition = ToUtf16(e.text);
        return Changed(before);
    }
    if (e.type != InputEventType::KeyDown) return;
    const bool shift = e.mods & ModShift, ctrl = e.mods & ModCtrl;
    const bool hasSelection = caret != anchor;
    const int lo = std::min(anchor, caret), hi = std::max(anchor, caret);
    const bool masked = contentType == ContentType::Password;
    IPlatform* platform = PlatformOrNull();
    switch (e.key) {
        case KeyCode::Backspace:
            if (!hasSelection) anchor = StepLeft(caret);
            DeleteSelection();
            break;
        case KeyCode::Delete:
            if (!hasSelection) anchor = StepRight(caret);
            DeleteSelection();
            break;
        case KeyCode::LeftArrow:
            MoveCaret(hasSelection && !shift ? lo : StepLeft(caret), shift);
            break;
        case KeyCode::RightArrow:
            MoveCaret(hasSelection && !shift ? hi : StepRight(caret), shift);
            break;
        case KeyCode::Home: {
            int start = caret;
            while (start > 0 && value[start - 1] != u'\n') --start;
            MoveCaret(start, shift);
            break;
        }
        case KeyCode::End: {
            int end = caret;
            while (end < static_cast<int>(value.size()) && value[end] != u'\n') ++end;
            MoveCaret(end, shift);
            break;
        }
        case KeyCode::Return:
            if (lineType == LineType::MultiLine && contentType == ContentType::Standard) {
                Insert(u"\n");
                break;
            }
            Refresh();
            onSubmit.Invoke(GetText());
            if (Engine* en = Engine::TryCurrent(); en && en->Events().Selected() == &Object())
                en->Events().SetSelected(nullptr);
            return;
        case KeyCode::Escape:
            if (Engine* en = Engine::TryCurrent(); en && en->Events().Selected() == &Object())
                en->Events().SetSelected(nullptr);
            return;
        default:
            if (!ctrl) return;
            if (e.key == KeyOfChar('a')) {
                anchor = 0;
                caret = static_cast<int>(value.size());
            } else if (e.key == KeyOfChar('c')) {
                // A password never leaves the field.
                if (!masked && hasSelection && platform) platform->SetClipboardText(SelectedText());
            } else if (e.key == KeyOfChar('x')) {
                if (!masked && hasSelection) {
                    if (platform) platform->SetClipboardText(SelectedText());
                    DeleteSelection();
                }
            } else if (e.key == KeyOfChar('v')) {
                if (platform) Insert(ToUtf16(platform->GetClipboardText()));
            }
            break;
    }
    Changed(before);
}

void InputField::Refresh() {
    std::u16string display = value;
    display.insert(static_cast<std::size_t>(std::clamp(caret, 0, static_cast<int>(value.size()))),
                   composition);
    bool rtl = false;
    if (contentType == ContentType::Password) {
        std::string masked;
        for (std::size_t i = 0; i < display.size(); ++i) {
            if (IsHigh(display[i]) && i + 1 < display.size() && IsLow(display[i + 1])) ++i;
            masked += asteriskChar;
        }
        shown = std::move(masked);
    } else if (HasRightToLeft(display)) {
        static TextProcessorBidi processor;
        rtl = processor.ProcessTextForDualField(display) == TextFlow::RTL;
        shown = ToUtf8(display);
    } else {
        shown = ToUtf8(display);
    }
    if (Text* t = textComponent.Get()) {
        // A player's text: tags are shown as typed.
        t->richText = false;
        t->isRightToLeftText = rtl;
        t->SetText(shown);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(display.empty());
}

}  // namespace oudiro

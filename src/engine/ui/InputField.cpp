/*
 * Edits a UTF-16 value from keyboard and text events and hands its text component a UTF-8 string
 * to show. Edits from events or SetText end in Changed, which restarts the blink, has Refresh
 * rebuild `shown` and `shownAt`, then reports a changed value. `shownAt` links the two sides: it
 * turns a display position (value plus composition) into a byte of `shown`. LayOut, Locate and XAt
 * turn that byte into a line and an x for the caret, the selection and vertical moves. Refresh
 * must therefore run after a change to the value or composition and before anything is located.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "text/TextConvert.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {

namespace {

// UTF-16 writes a code point above U+FFFF as a high half followed by a low half: U+1F600 is D83D
// DE00. The editing code below tests for both so that it steps over, inserts or masks the two as
// one character.
bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Null when no engine is current, so a field can be edited without one; callers test the result
// before using it.
IPlatform* PlatformOrNull() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Platform() : nullptr;
}

// Decides whether Refresh runs the bidirectional pass at all; text without a character in these
// ranges is shown in its logical order.
bool HasRightToLeft(const std::u16string& s) {
    for (char16_t c : s)
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return true;
    return false;
}

// Without an engine the time stays 0, which leaves the blink at its visible start.
double GameTimeNow() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GameTime() : 0;
}

}  // namespace

// The text command laid out, with the stretch of `shown` each line holds.
struct InputField::Layout {
    DrawCommand text;
    TextLayout lines;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // [first, last) bytes of `shown`
    // Kept from LayOut so that XAt measures with the same platform that laid the lines out.
    IPlatform* platform = nullptr;
};

std::string InputField::GetText() const {
    return ToUtf8(value);
}

// The value is emptied before Insert, so the character limit and the content rules see only the
// new text. Caret and anchor go to 0 with it, since old indices would lie past the end of the
// empty string. Afterwards the caret stands behind the last accepted character, and listeners hear
// of it only if the result differs from `before`.
void InputField::SetText(const std::string& utf8) {
    const std::u16string before = value;
    value.clear();
    caret = anchor = 0;
    Insert(ToUtf16(utf8));
    Changed(before);
}

// Out-of-range positions are clamped to the value, and one that falls between the halves of a pair
// moves back to the pair's start. The anchor may lie after the caret; users of the selection take
// the smaller and larger of the two.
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

// Judges one UTF-16 unit about to enter `text` at index `at`. Line feeds pass only in a multi-line
// Standard field; carriage returns and other control characters are refused everywhere, so pasting
// "a\r\nb" into a single line gives "ab".
bool InputField::Accepts(char16_t c, const std::u16string& text, int at) const {
    if (c == u'\r') return false;
    if (c == u'\n') return lineType == LineType::MultiLine && contentType == ContentType::Standard;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            // A digit may not go in front of an existing minus sign: with "-5" and the caret at 0,
            // typing 3 would give "3-5".
            if (c >= u'0' && c <= u'9') return !(at == 0 && !text.empty() && text[0] == u'-');
            return c == u'-' && at == 0 && (text.empty() || text[0] != u'-');
        case ContentType::EmailAddress: {
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
            // A second @ is refused, and so is a dot directly before or after another dot. These
            // are checks on the character being typed, not on whether the whole address is
            // complete.
            if (c == u'@') return text.find(u'@') == std::u16string::npos;
            if (c == u'.')
                return !(at > 0 && text[at - 1] == u'.') &&
                       !(at < static_cast<int>(text.size()) && text[at] == u'.');
            return std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(c) != std::u16string_view::npos;
        }
    }
    return false;
}

// With caret and anchor equal the range is empty and nothing is erased. Both end at the start of
// the removed stretch, so no index is left pointing past the shortened value.
void InputField::DeleteSelection() {
    const int a = std::min(anchor, caret), b = std::max(anchor, caret);
    value.erase(a, b - a);
    caret = anchor = a;
}

// Refused characters are skipped while the rest still goes in: "1-2" typed into an empty integer
// field becomes "12". Accepts is asked again for each character with the value and caret as they
// stand by then, so earlier characters of the same paste count.
void InputField::Insert(const std::u16string& typed) {
    DeleteSelection();
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const bool pair = IsHigh(typed[i]) && i + 1 < typed.size() && IsLow(typed[i + 1]);
        const int units = pair ? 2 : 1;
        if (!pair && (IsHigh(typed[i]) || IsLow(typed[i]))) continue;  // a lone half
        // The limit ends the whole insertion instead of skipping one character. With a limit of 3
        // and "ab" in the field, an emoji of two units would make 4, so it is left out along with
        // everything after it.
        if (characterLimit > 0 && static_cast<int>(value.size()) + units > characterLimit) break;
        if (pair || Accepts(typed[i], value, caret)) {
            value.insert(static_cast<std::size_t>(caret), typed, i, units);
            caret += units;
        }
        // The loop itself adds one, so a pair needs one more to pass its low half.
        i += units - 1;
    }
    anchor = caret;
}

// Moves one character, not one unit: in "a" followed by an emoji (3 units), a step from 3 first
// reaches 2, the low half, and goes on to 1. At the start it stays at 0.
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

// With `extend` the anchor stays behind and the selection grows or shrinks; otherwise the anchor
// follows and the selection collapses.
void InputField::MoveCaret(int to, bool extend) {
    caret = to;
    if (!extend) anchor = caret;
    ShowCaret();
}

// `before` is the value as it was ahead of the edit. Compositions and caret moves come through
// here too, and leave the value equal, so they refresh the display without raising onValueChanged.
// The event comes last, so a listener reading DisplayText gets the new text.
void InputField::Changed(const std::u16string& before) {
    ShowCaret();
    Refresh();
    if (value != before) onValueChanged.Invoke(GetText());
}

// A field already focused returns early, so a repeated selection neither moves the caret nor
// starts text input again.
void InputField::OnSelect() {
    if (!interactable || focused) return;
    focused = true;
    caret = anchor = static_cast<int>(value.size());
    ShowCaret();
    if (IPlatform* p = PlatformOrNull()) p->StartTextInput();
    Refresh();  // also hands the text component the caret, if it came after the field woke
}

// A composition not yet committed is dropped, not added to the value. The focus flag is cleared
// and the display refreshed before onEndEdit, so listeners find the field already unfocused.
void InputField::OnDeselect() {
    if (!focused) return;
    focused = false;
    composition.clear();
    if (IPlatform* p = PlatformOrNull()) p->StopTextInput();
    Refresh();
    onEndEdit.Invoke(GetText());
}

// The decoration is removed only if this field installed one.
void InputField::OnDestroy() {
    if (!decorating) return;
    if (Text* t = textComponent.Get()) t->decoration = nullptr;
    decorating = false;
}

// Ends the focus as OnDeselect does, but without raising onEndEdit.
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
        // The committed text takes the composition's place; left uncleared, both would be shown.
        composition.clear();
        Insert(ToUtf16(e.text));
        return Changed(before);
    }
    if (e.type == InputEventType::TextEditing) {
        // The composition is replaced as a whole by each such event and stays out of the value
        // until a TextInput event commits text.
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
            // Without a selection, one character is selected first, so the same deletion serves
            // both cases. At the start of the value the anchor does not move and nothing is
            // deleted. Delete does the same to the right.
            if (!hasSelection) anchor = StepLeft(caret);
            DeleteSelection();
            break;
        case KeyCode::Delete:
            if (!hasSelection) anchor = StepRight(caret);
            DeleteSelection();
            break;
        case KeyCode::LeftArrow:
            // Left without Shift collapses a selection to its near end instead of stepping: with 2
            // to 5 selected, Left goes to 2 and Right to 5.
            MoveCaret(hasSelection && !shift ? lo : StepLeft(caret), shift);
            break;
        case KeyCode::RightArrow:
            MoveCaret(hasSelection && !shift ? hi : StepRight(caret), shift);
            break;
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
            MoveVertically(e.key == KeyCode::UpArrow ? -1 : 1, shift);
            break;
        // Home and End stop at line feeds, not at wraps: on a wrapped paragraph they go to the
        // paragraph's start or end.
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
            // Submitting leaves the value as it is. The selection is checked only after the
            // listeners have run, since one of them may have selected another object, which must
            // then keep the focus.
            onSubmit.Invoke(GetText());
            if (Engine* en = Engine::TryCurrent(); en && en->Events().Selected() == &Object())
                en->Events().SetSelected(nullptr);
            return;
        case KeyCode::Escape:
            if (Engine* en = Engine::TryCurrent(); en && en->Events().Selected() == &Object())
                en->Events().SetSelected(nullptr);
            return;
        default:
            // Ordinary characters arrive as TextInput events, so a key that has no case above and
            // no Ctrl changes nothing here.
            if (!ctrl) return;
            if (e.key == KeyOfChar('a')) {
                anchor = 0;
                caret = static_cast<int>(value.size());
            } else if (e.key == KeyOfChar('c')) {
                // A password never leaves the field.
                if (!masked && hasSelection && platform) platform->SetClipboardText(SelectedText());
            } else if (e.key == KeyOfChar('x')) {
                // Cutting from a password field does nothing at all: the text is neither copied
                // nor deleted.
                if (!masked && hasSelection) {
                    if (platform) platform->SetClipboardText(SelectedText());
                    DeleteSelection();
                }
            } else if (e.key == KeyOfChar('v')) {
                // Pasted text goes through the same rules and limit as typing, and replaces the
                // selection.
                if (platform) Insert(ToUtf16(platform->GetClipboardText()));
            }
            break;
    }
    Changed(before);
}

// Builds what is shown from the value with the composition placed at the caret, then the table of
// byte offsets, then updates the text component and placeholder. The value itself is not touched.
void InputField::Refresh() {
    std::u16string display = value;
    display.insert(static_cast<std::size_t>(std::clamp(caret, 0, static_cast<int>(value.size()))),
                   composition);
    bool rtl = false;
    if (contentType == ContentType::Password) {
        std::string masked;
        // One mask per character: a surrogate pair skips its second half and gives a single
        // asteriskChar, so "a" and an emoji show as two.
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
    // Where each display position lands in what is shown: masks count one per character, and the
    // right-to-left form of a prefix has the length of that prefix's part of the whole.
    shownAt.assign(display.size() + 1, 0);
    if (contentType == ContentType::Password) {
        std::size_t count = 0;
        // Both halves of a pair share one mask. For "a", an emoji and "b" with "*" as the mask,
        // the five entries are 0, 1, 2, 2, 3. The offset is multiplied by the mask's byte length
        // because asteriskChar may be longer than one byte.
        for (std::size_t i = 0; i <= display.size(); ++i) {
            shownAt[i] = count * asteriskChar.size();
            if (i < display.size() && !(IsLow(display[i]) && i > 0 && IsHigh(display[i - 1]))) ++count;
        }
    } else if (rtl) {
        static TextProcessorBidi prefixProcessor;
        for (std::size_t i = 0; i <= display.size(); ++i) {
            std::u16string prefix = display.substr(0, i);
            if (HasRightToLeft(prefix)) prefixProcessor.ProcessTextForDualField(prefix);
            shownAt[i] = std::min(ToUtf8(prefix).size(), shown.size());
        }
    } else {
        for (std::size_t i = 0; i < display.size(); ++i) {
            const char16_t c = display[i];
            // UTF-8 lengths by code unit. "a", "€" and an emoji give the offsets 0, 1, 4, 6, 8.
            const std::size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : (IsHigh(c) || IsLow(c)) ? 2 : 3;
            shownAt[i + 1] = shownAt[i] + bytes;  // a surrogate pair's four bytes, two per half
        }
    }
    if (Text* t = textComponent.Get()) {
        // A player's text: tags are shown as typed.
        t->richText = false;
        t->isRightToLeftText = rtl;
        t->SetText(shown);
        // Installed once, on the first refresh that finds a text component. The callback holds the
        // field weakly, because the text may outlive it.
        if (!decorating) {
            t->decoration = [self = MakeWeak(this)](const DrawCommand& text, std::vector<DrawCommand>& out,
                                                    float alpha, bool over) {
                if (InputField* f = self.Get()) f->Decorate(text, out, alpha, over);
            };
            decorating = true;
        }
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(display.empty());
    if (focused) UpdateTextInputRect();
}

// The composition sits at the caret, so positions from the caret on shift by its length. With the
// caret at 2 and a composition of 3 units, 1 stays 1 and 2 becomes 5: the caret is drawn behind
// the composition.
int InputField::DisplayPosition(int valuePosition) const {
    return valuePosition < caret ? valuePosition : valuePosition + static_cast<int>(composition.size());
}

// Lays the text out again and works out which bytes of `shown` each line holds by adding up the
// lengths of its text pieces. `text` has to be the command of the text showing `shown`, or the
// ranges will not match. "ab cd" wrapped after "ab" gives [0, 2) and [3, 5); the space belongs to
// neither.
InputField::Layout InputField::LayOut(const DrawCommand& text) const {
    Layout l;
    l.text = text;
    l.platform = &Object().GetScene().GetEngine().Platform();
    l.lines = LayOutText(text, *l.platform);
    std::size_t at = 0;
    for (const TextLayoutLine& line : l.lines.lines) {
        std::size_t length = 0;
        for (const TextLayoutPiece& p : line.pieces)
            if (!p.isSprite) length += p.text.size();
        const std::size_t end = std::min(at + length, shown.size());
        l.ranges.emplace_back(at, end);
        at = end;
        // What lies between two lines: the spaces a wrap left out, a line feed.
        while (at < shown.size() && shown[at] == ' ') ++at;
        if (at < shown.size() && shown[at] == '\n') ++at;
    }
    return l;
}

float InputField::XAt(const Layout& l, std::size_t line, std::size_t byteOffset) const {
    const TextLayoutLine& laid = l.lines.lines[line];
    const auto [first, last] = l.ranges[line];
    // An offset in the gap after a line, such as a space dropped at a wrap, is drawn at that
    // line's end.
    const std::size_t to = std::clamp(byteOffset, first, last);
    // Measured at the size the line was laid out with, taken from its first piece; a line without
    // pieces falls back to the rounded font size.
    const int size =
        laid.pieces.empty() ? static_cast<int>(std::lround(l.text.fontSize)) : laid.pieces.front().size;
    const float w = to > first ? l.platform
                                     ->MeasureRun(l.text.font, shown.substr(first, to - first),
                                                  static_cast<float>(size), false, false)
                                     .x
                               : 0.0f;
    // Right-to-left lines are measured from their right edge: a line at x 10, 100 wide, with 30
    // before the offset gives 80.
    return l.text.rightToLeft ? laid.x + laid.width - w : laid.x + w;
}

InputField::Place InputField::Locate(const Layout& l, int displayPosition) const {
    Place p;
    const float lineHeight = std::round(l.text.fontSize);
    if (l.lines.lines.empty()) {
        // Nothing shown: where the alignment would start a line.
        const int column = static_cast<int>(l.text.alignment) % 3,
                  row = static_cast<int>(l.text.alignment) / 3;
        const float w = l.text.rect.width, h = l.text.rect.height;
        p.x = column == 0 ? (l.text.rightToLeft ? w : 0) : column == 1 ? w / 2 : w;
        p.top = row == 0 ? 0 : row == 1 ? (h - lineHeight) / 2 : h - lineHeight;
        p.height = lineHeight;
        return p;
    }
    const std::size_t at = shownAt.empty() ? 0
                                           : shownAt[static_cast<std::size_t>(std::clamp(
                                                 displayPosition, 0, static_cast<int>(shownAt.size()) - 1))];
    // The last line starting at or before it: a position at a wrap belongs to the next line.
    std::size_t line = 0;
    for (std::size_t i = 0; i < l.ranges.size(); ++i)
        if (l.ranges[i].first <= at) line = i;
    p.line = line;
    p.x = XAt(l, line, at);
    p.top = l.lines.lines[line].top;
    p.height = l.lines.lines[line].height;
    return p;
}

// `lines` is -1 for up and 1 for down. A single-line field, or one without a text component, jumps
// to the start or end of the value, as does a move past the first or last line. An open
// composition does so too, because the search below uses value positions as display positions, and
// these agree only while the composition is empty.
void InputField::MoveVertically(int lines, bool extend) {
    const int n = static_cast<int>(value.size());
    Text* t = textComponent.Get();
    if (lineType == LineType::SingleLine || !t || !composition.empty()) {
        MoveCaret(lines < 0 ? 0 : n, extend);
        return;
    }
    const Layout l = LayOut(t->Command());
    const Place from = Locate(l, caret);
    const long target = static_cast<long>(from.line) + lines;
    if (target < 0) return MoveCaret(0, extend);
    if (target >= static_cast<long>(l.lines.lines.size())) return MoveCaret(n, extend);
    // The position on the target line nearest the caret's x.
    int best = caret;
    float bestDistance = std::numeric_limits<float>::max();
    // Tries every position in the value except the middle of a pair. The strict comparison keeps
    // the earlier position on a tie, and the caret stays put if none falls on the target line.
    for (int k = 0; k <= n; ++k) {
        if (k > 0 && k < n && IsLow(value[k]) && IsHigh(value[k - 1])) continue;
        const Place p = Locate(l, k);
        if (p.line != static_cast<std::size_t>(target)) continue;
        const float d = std::abs(p.x - from.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    MoveCaret(best, extend);
}

Rect InputField::CaretRect() const {
    Text* t = textComponent.Get();
    if (!t) return {};
    const DrawCommand text = t->Command();
    const Place p = Locate(LayOut(text), DisplayPosition(caret));
    // Place measures down from the top edge while screen y grows upward. A rectangle whose yMax is
    // 140 with top 10 and height 20 puts the caret's lower edge at 110.
    return {text.rect.x + p.x, text.rect.yMax() - p.top - p.height, std::max(1.0f, caretWidth * text.scale),
            p.height};
}

bool InputField::CaretVisibleNow() const {
    if (caretBlinkRate <= 0) return true;
    const double phase = std::fmod((GameTimeNow() - caretShownAt) * caretBlinkRate, 1.0);
    return phase < 0.5;
}

void InputField::ShowCaret() {
    caretShownAt = GameTimeNow();
}

// Called by the text component with `over` false for what goes beneath the text and true for what
// goes above. Each call lays the text out afresh, so the fills follow the current rectangle and
// scale.
void InputField::Decorate(const DrawCommand& text, std::vector<DrawCommand>& out, float alpha,
                          bool over) const {
    if (!focused) return;
    const bool selecting = caret != anchor;
    if (over == selecting) return;  // the selection beneath, the caret above when nothing is selected
    if (over && !CaretVisibleNow()) return;
    const Layout l = LayOut(text);
    auto fill = [&](float x, float top, float width, float height, Color colour) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.objectId = Object().Id();
        c.rect = {text.rect.x + x, text.rect.yMax() - top - height, width, height};
        c.color = colour;
        c.color.a *= alpha;
        out.push_back(std::move(c));
    };
    if (over) {
        const Place p = Locate(l, DisplayPosition(caret));
        fill(p.x, p.top, std::max(1.0f, caretWidth * text.scale), p.height, caretColor);
        return;
    }
    // Refresh fills `shownAt` before it installs this callback, so the table is never empty here.
    const std::size_t from = shownAt[static_cast<std::size_t>(DisplayPosition(std::min(anchor, caret)))];
    const std::size_t to = shownAt[static_cast<std::size_t>(DisplayPosition(std::max(anchor, caret)))];
    for (std::size_t i = 0; i < l.ranges.size(); ++i) {
        const auto [first, last] = l.ranges[i];
        // A line reaches up to the start of the next one, gap included. With lines [0, 2) and [3,
        // 5) and bytes 1 to 4 selected, the first fill covers 1 to 2 and the second 3 to 4.
        const std::size_t next = i + 1 < l.ranges.size() ? l.ranges[i + 1].first : shown.size();
        if (to <= first || from >= next) continue;
        const float a = XAt(l, i, std::max(from, first)), b = XAt(l, i, std::min(to, last));
        // In right-to-left text a later offset lies further left, so the ends are put in order
        // first.
        const float x0 = std::min(a, b), x1 = std::max(a, b);
        if (x1 > x0) fill(x0, l.lines.lines[i].top, x1 - x0, l.lines.lines[i].height, selectionColor);
    }
}

void InputField::UpdateTextInputRect() const {
    IPlatform* p = PlatformOrNull();
    if (!p || !Object().IsAlive()) return;
    p->SetTextInputRect(Transform().WorldRect());
}

}  // namespace oudiro

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRenderer.h"
#include "text/TextConvert.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {
namespace {

// A field of 400 x 80 in the middle of a 1000 x 1000 canvas, its text a child, focused by a tap.
struct FieldFixture {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    EngineObject& object = scene.CreateObject("Field", &canvas);
    EngineObject& label = scene.CreateObject("Text", &object);
    InputField& field;
    Text& text;
    std::vector<std::string> changes, submits, ends;

    FieldFixture() : field(object.AddComponent<InputField>()), text(label.AddComponent<Text>()) {
        session.Platform().SetScreen(ScreenMetrics::Of(1000, 1000));
        canvas.AddComponent<Canvas>();
        object.Transform().sizeDelta = {400, 80};
        object.AddComponent<Image>();
        label.Transform().Stretch();
        field.textComponent = MakeWeak(&text);
        field.onValueChanged.Add([this](const std::string& v) { changes.push_back(v); });
        field.onSubmit.Add([this](const std::string& v) { submits.push_back(v); });
        field.onEndEdit.Add([this](const std::string& v) { ends.push_back(v); });
    }
    HeadlessPlatform& P() { return session.Platform(); }
    void Focus() {
        P().Tap({500, 500});
        Frame();
    }
    void Frame() { session.engine.Tick(); }
    void Type(const std::string& s) {
        P().TypeText(s);
        Frame();
    }
    void Key(KeyCode k, std::uint8_t mods = ModNone) {
        P().PressKey(k, mods);
        Frame();
    }
    // The frame's fills drawn by the field (caret and selection), each with its place among all
    // commands, and where the text itself was drawn.
    struct Marks {
        std::vector<Rect> fills;
        std::vector<std::size_t> order;
        std::size_t textAt = 0;
    };
    Marks Drawn() {
        DrawList list;
        BuildDrawList(scene, 1000, 1000, list);
        Marks m;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const DrawCommand& c = list.commands[i];
            // The field's own background aside.
            if (c.objectId == object.Id() && c.kind == DrawCommand::Kind::Fill &&
                c.rect != object.Transform().WorldRect()) {
                m.fills.push_back(c.rect);
                m.order.push_back(i);
            }
            if (c.objectId == label.Id() && c.kind == DrawCommand::Kind::Text) m.textAt = i;
        }
        return m;
    }
};

// The headless estimate: a character is half the font size wide (36 px: 18 per character); the
// text's rectangle is the field's, 300..700 across and 460..540 up.
constexpr float Char = 18;
// A line holding text is as high as the estimate measures it (1.2 times the size), an empty one the size.
constexpr float Left = 300, Top = 540, LineHeight = 36 * 1.2f, EmptyLine = 36;

TEST(InputFieldTest, FocusStartsTextInputAndTypingEditsTheValue) {
    FieldFixture f;
    f.Type("ignored");  // not focused yet
    EXPECT_EQ(f.field.GetText(), "");
    f.Focus();
    EXPECT_TRUE(f.field.IsFocused());
    EXPECT_TRUE(f.P().IsTextInputActive());
    f.Type("hello");
    f.Key(KeyCode::LeftArrow);
    f.Key(KeyCode::LeftArrow);
    f.Key(KeyCode::Backspace);  // hel|lo -> he|lo
    f.Key(KeyCode::Delete);     // he|o
    EXPECT_EQ(f.field.GetText(), "heo");
    EXPECT_EQ(f.field.CaretPosition(), 2);
    f.Key(KeyCode::Home);
    f.Type("<b>");
    f.Key(KeyCode::End);
    f.Type("!");
    EXPECT_EQ(f.field.GetText(), "<b>heo!");
    EXPECT_EQ(f.text.GetText(), "<b>heo!");
    EXPECT_FALSE(f.text.richText);  // a player's tags are shown, not applied
    EXPECT_EQ(f.changes, (std::vector<std::string>{"hello", "helo", "heo", "<b>heo", "<b>heo!"}));
    f.Key(KeyCode::Return);
    EXPECT_EQ(f.submits, std::vector<std::string>{"<b>heo!"});
    EXPECT_EQ(f.ends, std::vector<std::string>{"<b>heo!"});
    EXPECT_FALSE(f.field.IsFocused());
    EXPECT_FALSE(f.P().IsTextInputActive());
}

TEST(InputFieldTest, ShiftSelectionAndTheClipboard) {
    FieldFixture f;
    f.Focus();
    f.Type("abcdef");
    f.Key(KeyCode::LeftArrow, ModShift);
    f.Key(KeyCode::LeftArrow, ModShift);
    EXPECT_EQ(f.field.SelectedText(), "ef");
    f.Key(KeyOfChar('x'), ModCtrl);
    EXPECT_EQ(f.field.GetText(), "abcd");
    EXPECT_EQ(f.P().GetClipboardText(), "ef");
    f.Key(KeyCode::Home, ModShift);
    EXPECT_EQ(f.field.SelectedText(), "abcd");
    f.Key(KeyCode::RightArrow);  // collapses to the right edge
    EXPECT_EQ(f.field.CaretPosition(), 4);
    EXPECT_EQ(f.field.SelectedText(), "");
    f.Key(KeyOfChar('v'), ModCtrl);
    f.Key(KeyOfChar('a'), ModCtrl);
    f.Key(KeyOfChar('c'), ModCtrl);
    EXPECT_EQ(f.P().GetClipboardText(), "abcdef");
    f.Type("z");  // replaces the selection
    EXPECT_EQ(f.field.GetText(), "z");
}

TEST(InputFieldTest, ContentTypesAndTheLimitInUtf16Units) {
    struct Case {
        const char* name;
        InputField::ContentType type;
        InputField::LineType lines;
        int limit;
        std::vector<std::string> typed;
        std::string value;
        std::string shown;
    };
    using C = InputField::ContentType;
    using L = InputField::LineType;
    const std::vector<Case> cases = {
        {"integer", C::IntegerNumber, L::SingleLine, 0, {"-1a2", "-", "3.5"}, "-1235", "-1235"},
        {"email", C::EmailAddress, L::SingleLine, 0, {"a b@c@d..e", "!x"}, "ab@cd.e!x", "ab@cd.e!x"},
        {"password", C::Password, L::SingleLine, 0, {"pa", "ss😀"}, "pass😀", "*****"},
        {"single line drops newlines", C::Standard, L::SingleLine, 0, {"a\nb\r"}, "ab", "ab"},
        {"multi line keeps them", C::Standard, L::MultiLine, 0, {"a\nb\r"}, "a\nb", "a\nb"},
        {"limit counts UTF-16 units", C::Standard, L::SingleLine, 5, {"abc", "😀", "d"}, "abc😀", "abc😀"},
        {"a pair is never split at the limit", C::Standard, L::SingleLine, 4, {"abc😀"}, "abc", "abc"},
    };
    for (const Case& c : cases) {
        FieldFixture f;
        f.field.contentType = c.type;
        f.field.lineType = c.lines;
        f.field.characterLimit = c.limit;
        f.Focus();
        for (const auto& t : c.typed) f.Type(t);
        EXPECT_EQ(f.field.GetText(), c.value) << c.name;
        EXPECT_EQ(f.text.GetText(), c.shown) << c.name;
    }
}

TEST(InputFieldTest, PasswordsNeverReachTheClipboardAndEmojiDeleteWhole) {
    FieldFixture f;
    f.field.contentType = InputField::ContentType::Password;
    f.P().SetClipboardText("before");
    f.Focus();
    f.Type("a😀b");
    f.Key(KeyOfChar('a'), ModCtrl);
    f.Key(KeyOfChar('c'), ModCtrl);
    f.Key(KeyOfChar('x'), ModCtrl);
    EXPECT_EQ(f.P().GetClipboardText(), "before");
    EXPECT_EQ(f.field.GetText(), "a😀b");
    f.Key(KeyCode::End);
    f.Key(KeyCode::LeftArrow);
    f.Key(KeyCode::Backspace);
    EXPECT_EQ(f.field.GetText(), "ab");
    EXPECT_EQ(f.text.GetText(), "**");
}

TEST(InputFieldTest, ArabicIsShownShapedWhileTheValueStaysLogical) {
    FieldFixture f;
    f.Focus();
    f.Type("سلام");
    f.Type(" 12");
    EXPECT_EQ(f.field.GetText(), "سلام 12");
    std::u16string expected = u"سلام 12";
    TextProcessorBidi processor;
    EXPECT_EQ(processor.ProcessTextForDualField(expected), TextFlow::RTL);
    EXPECT_EQ(f.text.GetText(), ToUtf8(expected));
    EXPECT_NE(f.text.GetText(), f.field.GetText());
    EXPECT_TRUE(f.text.isRightToLeftText);
}

TEST(InputFieldTest, CompositionsShowAtTheCaretUntilCommitted) {
    FieldFixture f;
    f.Focus();
    f.Type("ab");
    f.Key(KeyCode::LeftArrow);
    f.P().Compose("xy", 2);
    f.Frame();
    EXPECT_EQ(f.field.GetText(), "ab");
    EXPECT_EQ(f.text.GetText(), "axyb");
    f.Type("Z");
    EXPECT_EQ(f.field.GetText(), "aZb");
    EXPECT_EQ(f.text.GetText(), "aZb");
    f.P().Tap({10, 10});  // away: the focus leaves
    f.Frame();
    EXPECT_EQ(f.ends, std::vector<std::string>{"aZb"});
    EXPECT_FALSE(f.P().IsTextInputActive());
    f.Focus();
    EXPECT_TRUE(f.P().IsTextInputActive());
    f.object.SetActive(false);  // hidden while focused
    EXPECT_FALSE(f.P().IsTextInputActive());
}

TEST(InputFieldTest, TheCaretAndTheSelectionAreDrawnWhereTheLayoutPutsTheCharacters) {
    FieldFixture f;
    EXPECT_TRUE(f.Drawn().fills.empty());  // not focused
    f.Focus();
    // An empty field: the caret at the start of the first line, over the (missing) text.
    auto m = f.Drawn();
    ASSERT_EQ(m.fills.size(), 1u);
    EXPECT_EQ(m.fills[0], (Rect{Left, Top - EmptyLine, 1, EmptyLine}));

    f.Type("abcd");
    m = f.Drawn();
    ASSERT_EQ(m.fills.size(), 1u);
    EXPECT_FLOAT_EQ(m.fills[0].x, Left + 4 * Char);
    EXPECT_GT(m.order[0], m.textAt);  // above the text
    EXPECT_EQ(f.field.CaretRect(), m.fills[0]);

    f.Key(KeyCode::LeftArrow, ModShift);
    f.Key(KeyCode::LeftArrow, ModShift);
    m = f.Drawn();
    ASSERT_EQ(m.fills.size(), 1u) << "the selection, and no caret while something is selected";
    EXPECT_EQ(m.fills[0], (Rect{Left + 2 * Char, Top - LineHeight, 2 * Char, LineHeight}));
    EXPECT_LT(m.order[0], m.textAt);  // beneath the text

    f.P().Tap({10, 10});
    f.Frame();
    EXPECT_TRUE(f.Drawn().fills.empty());
}

TEST(InputFieldTest, TheCaretBlinksAndShowsWholeAfterEveryKey) {
    FieldFixture f;
    f.Focus();
    f.Type("ab");
    EXPECT_EQ(f.Drawn().fills.size(), 1u);
    f.session.engine.RunUntil(f.session.engine.GameTime() + 0.7);  // past half a blink (0.85 a second)
    EXPECT_TRUE(f.Drawn().fills.empty());
    f.Key(KeyCode::LeftArrow);
    ASSERT_EQ(f.Drawn().fills.size(), 1u);
    EXPECT_FLOAT_EQ(f.Drawn().fills[0].x, Left + Char);
    f.field.caretBlinkRate = 0;
    f.session.engine.RunUntil(f.session.engine.GameTime() + 0.7);
    EXPECT_EQ(f.Drawn().fills.size(), 1u);
}

TEST(InputFieldTest, CaretPlacesInMaskedArabicAndWrappedText) {
    struct Case {
        const char* name;
        InputField::ContentType content;
        std::string typed;
        std::vector<KeyCode> keys;
        float x, top;  // the caret's, from the text's left and top edges
    };
    const std::string emoji =
                          "ab\xF0\x9F\x98\x80"
                          "c",
                      arabic = "سلام";
    const std::string wrapping = "aaaaaaaaaaaaaaaaaaaa bbbbb";
    const KeyCode left = KeyCode::LeftArrow;
    using C = InputField::ContentType;
    // clang-format off
    const std::vector<Case> cases = {
        // An emoji is one mask.
        {"password", C::Password, emoji, {}, 4 * Char, 0},
        {"password inside", C::Password, emoji, {left}, 3 * Char, 0},
        // Right to left: the end of the text is its left end, its start the right end; lam and alef
        // join in one glyph, so three glyphs are shown.
        {"arabic end", C::Standard, arabic, {}, 0, 0},
        {"arabic start", C::Standard, arabic, {KeyCode::Home}, 3 * Char, 0},
        {"arabic inside", C::Standard, arabic, {KeyCode::Home, KeyCode::RightArrow}, 2 * Char, 0},
        // 22 characters fit a line of 400: the second word wraps and the caret follows it.
        {"wrapped", C::Standard, wrapping, {}, 5 * Char, LineHeight},
        {"at the wrap", C::Standard, wrapping, {left, left, left, left, left}, 0, LineHeight},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldFixture f;
        f.field.contentType = c.content;
        f.field.lineType = InputField::LineType::MultiLine;
        f.Focus();
        f.Type(c.typed);
        for (KeyCode k : c.keys) f.Key(k);
        const auto m = f.Drawn();
        ASSERT_EQ(m.fills.size(), 1u);
        EXPECT_FLOAT_EQ(m.fills[0].x - Left, c.x);
        EXPECT_FLOAT_EQ(Top - m.fills[0].yMax(), c.top);
    }
}

TEST(InputFieldTest, UpAndDownMoveTheCaretBetweenLinesNearestItsPlace) {
    FieldFixture f;
    f.object.Transform().sizeDelta = {400, 200};
    f.field.lineType = InputField::LineType::MultiLine;
    f.Focus();
    f.Type("abc\ndefgh\n\naaaaaaaaaaaaaaaaaaaa bbbbb");  // the last line wraps after its spaces
    const int end = static_cast<int>(f.field.GetText().size());
    struct Step {
        KeyCode key;
        std::uint8_t mods;
        int caret, anchor;
    };
    const std::vector<Step> steps = {
        {KeyCode::UpArrow, ModNone, 16, 16},   // from "bbbbb|" to the wrapped line's sixth character
        {KeyCode::UpArrow, ModNone, 10, 10},   // the empty line
        {KeyCode::UpArrow, ModNone, 4, 4},     // "|defgh": nearest x 0
        {KeyCode::End, ModNone, 9, 9},         // "defgh|"
        {KeyCode::UpArrow, ModNone, 3, 3},     // "abc|", the nearest on a shorter line
        {KeyCode::DownArrow, ModShift, 7, 3},  // "def|gh", selected from "abc|"
        {KeyCode::UpArrow, ModNone, 3, 3},
        {KeyCode::UpArrow, ModNone, 0, 0},  // above the first line: its start
        {KeyCode::DownArrow, ModNone, 4, 4},
        {KeyCode::End, ModNone, 9, 9},
        {KeyCode::DownArrow, ModNone, 10, 10},
        {KeyCode::DownArrow, ModNone, 11, 11},  // from the empty line's x 0
        {KeyCode::DownArrow, ModNone, 32, 32},  // onto the wrapped part
        {KeyCode::DownArrow, ModNone, 37, 37},  // below the last line: the end
    };
    f.Key(KeyCode::End);
    EXPECT_EQ(f.field.CaretPosition(), end);
    for (const Step& s : steps) {
        SCOPED_TRACE(f.field.CaretPosition());
        f.Key(s.key, s.mods);
        EXPECT_EQ(f.field.CaretPosition(), s.caret);
        EXPECT_EQ(f.field.SelectionAnchor(), s.anchor);
    }
}

TEST(InputFieldTest, UpAndDownOnASingleLineGoToItsEnds) {
    FieldFixture g;
    g.Focus();
    g.Type("one two");
    g.Key(KeyCode::UpArrow);
    EXPECT_EQ(g.field.CaretPosition(), 0);
    g.Key(KeyCode::DownArrow);
    EXPECT_EQ(g.field.CaretPosition(), 7);
}

TEST(InputFieldTest, TheFocusedFieldTellsThePlatformWhereItIs) {
    FieldFixture f;
    f.object.Transform().anchoredPosition = {0, 200};
    f.Focus();
    EXPECT_FALSE(f.field.IsFocused());  // the tap missed: the field moved up
    f.P().Tap({500, 700});
    f.Frame();
    ASSERT_TRUE(f.field.IsFocused());
    EXPECT_EQ(f.P().TextInputRect(), (Rect{300, 660, 400, 80}));
}

}  // namespace
}  // namespace oudiro

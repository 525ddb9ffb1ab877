#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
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
};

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

}  // namespace
}  // namespace oudiro

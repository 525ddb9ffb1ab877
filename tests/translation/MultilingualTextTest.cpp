/*
 * Checks how mixed Arabic, Latin and emoji text ends up in three text components. A plain Text
 * holds its prepared string as soon as SetMultilingualText returns, while FeltboxTextField and
 * ArabicText keep the raw string until a frame runs their processing, so tests on those two step
 * frames before reading the result. The current language and the emoji table are shared by the
 * whole process, so the tests that change them put them back. Expected Arabic strings come from
 * RTLSupport instead of being spelled out in visual order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appservices/LocalizationManager.h"
#include "appservices/LocalizedString.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "text/EmojiMap.h"
#include "text/RTLSupport.h"
#include "translation/ArabicText.h"
#include "translation/FeltboxTextField.h"
#include "translation/LocalizedStringExtension.h"
#include "translation/TextExtensions.h"

namespace oudiro {
namespace {

const std::string Bold = "<b>x</b>";
// Goes in right after a '<' so that the markup parser no longer sees a tag: "<b>" becomes '<',
// U+200B, "b>" and looks the same on screen.
const std::string ZeroWidthSpace = "\u200B";

TEST(MultilingualTextTest, FlagAlignmentAndTextTable) {
    // The rows fill these fields by position, so a new field must be added in the same place in
    // each row.
    struct Case {
        const char* name;
        std::string text;
        // AutoSet takes the side from the resulting flag, and LeftAligned or RightAligned name it
        // outright. Both also move the text to the middle row, so UpperRight becomes MiddleLeft.
        // DontChange leaves even LowerCenter alone.
        AlignmentType alignment;
        // When true, the text decides the direction flag. When false, the flag already on the
        // component stays and the text is prepared for it, so "ab" on a right-to-left component is
        // stored as "ba".
        bool autoDetect;
        bool strip;
        // The starting flag and alignment differ from the expected ones wherever a row has to
        // prove that the call changes them.
        bool rtlBefore;
        TextAnchor alignmentBefore;
        std::string shown;
        bool rtlAfter;
        TextAnchor alignmentAfter;
    };
    // In the emoji row U+1F600 is dropped and "a" and "b" close up to "ab", yet U+263A with its
    // variation selector stays.
    const std::vector<Case> cases = {
        {"ArabicAutoSetsRightToLeft", "مرحبا", AlignmentType::AutoSet, true, true, false,
         TextAnchor::UpperLeft, RTLSupport::FixRTL("مرحبا"), true, TextAnchor::MiddleRight},
        {"LatinAutoClearsTheFlag", "Hello", AlignmentType::AutoSet, true, true, true, TextAnchor::UpperLeft,
         "Hello", false, TextAnchor::MiddleLeft},
        {"TagsShownLiterally", Bold, AlignmentType::DontChange, true, true, false, TextAnchor::LowerCenter,
         "<" + ZeroWidthSpace + "b>x<" + ZeroWidthSpace + "/b>", false, TextAnchor::LowerCenter},
        {"TagsKept", Bold, AlignmentType::LeftAligned, true, false, false, TextAnchor::UpperRight, Bold,
         false, TextAnchor::MiddleLeft},
        {"FixedSideRightToLeft", "ab", AlignmentType::AutoSet, false, true, true, TextAnchor::UpperLeft, "ba",
         true, TextAnchor::MiddleRight},
        {"FixedSideLeftToRight", "مرحبا", AlignmentType::RightAligned, false, true, false,
         TextAnchor::UpperLeft, RTLSupport::FixForLTRField("مرحبا"), false, TextAnchor::MiddleRight},
        {"EmojiDisappear", "a\U0001F600b \u263A\uFE0F", AlignmentType::DontChange, true, true, false,
         TextAnchor::UpperLeft, "ab \u263A\uFE0F", false, TextAnchor::UpperLeft},
        {"Empty", "", AlignmentType::AutoSet, true, true, true, TextAnchor::UpperLeft, "", false,
         TextAnchor::MiddleLeft},
    };
    HeadlessSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per row keeps the flag and alignment of one case from leaking into the
        // next.
        Text& text = session.engine.GetScene().CreateObject(c.name).AddComponent<Text>();
        // Has to be set before the call, because the rows without detection read this flag to
        // choose how the text is prepared.
        text.isRightToLeftText = c.rtlBefore;
        text.alignment = c.alignmentBefore;
        TextExtensions::SetMultilingualText(text, c.text, c.alignment, c.autoDetect, c.strip);
        EXPECT_EQ(text.GetText(), c.shown);
        EXPECT_EQ(text.isRightToLeftText, c.rtlAfter);
        EXPECT_EQ(text.alignment, c.alignmentAfter);
    }
}

// Gives each test its own session and field plus a tiny emoji table, so sprite ids do not depend
// on the generated table.
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each line is an id followed by its code points in hex. Two entries begin with 26F9,
        // which lets a test check that the longer one wins. The fatal assertion also keeps a test
        // body from running with a null field when the table does not load.
        ASSERT_TRUE(EmojiMap::LoadTable("1 1F600\n2 26F9\n1047 26F9 1F3FB\n"));
        field = &session.engine.GetScene().CreateObject("Field").AddComponent<FeltboxTextField>();
    }
    void TearDown() override { EmojiMap::Clear(); }

    HeadlessSession session;
    // Points at a component in the session's scene, so it must not be used after the session ends.
    FeltboxTextField* field = nullptr;
};

TEST_F(TextFieldTest, TheFieldTakesTheTextUnchangedAndPreparesItOnce) {
    field->alignment = TextAnchor::UpperLeft;
    // Switched off first, so that the check after the call proves AutoSet turned it on.
    field->autoAlignEnabled(false);
    TextExtensions::SetMultilingualText(*field, "مرحبا Ali", AlignmentType::AutoSet, true, true);
    EXPECT_EQ(field->GetText(), "مرحبا Ali") << "the text goes in unchanged";
    EXPECT_TRUE(field->autoAlignEnabled());
    EXPECT_TRUE(field->autoSetFlowEnabled());
    // The call only stores the text and the switches. Direction, alignment and shaping wait for
    // the next frame.
    EXPECT_EQ(field->ProcessCount(), 0);

    session.engine.StepFrames(1);
    EXPECT_EQ(field->ProcessCount(), 1);
    EXPECT_EQ(field->OriginalText(), "مرحبا Ali");
    EXPECT_TRUE(field->isRightToLeftText);
    EXPECT_EQ(field->flow, TextFlow::RTL);
    EXPECT_EQ(field->GetText(), RTLSupport::FixRTL("مرحبا Ali"));
    // The field mirrors the side but keeps the row, UpperLeft to UpperRight, whereas a plain Text
    // would move to MiddleRight.
    EXPECT_EQ(field->alignment, TextAnchor::UpperRight);

    // Frames and the same text again do not run the processor again; a new text does.
    session.engine.StepFrames(3);
    // The field now shows the processed string, so this input differs from GetText() but equals
    // OriginalText(). The unchanged count shows that it is not treated as a new text.
    field->SetText("مرحبا Ali");
    session.engine.StepFrames(1);
    EXPECT_EQ(field->ProcessCount(), 1);
    EXPECT_EQ(field->GetText(), RTLSupport::FixRTL("مرحبا Ali"));
    field->SetText("Hi");
    session.engine.StepFrames(1);
    EXPECT_EQ(field->ProcessCount(), 2);
    EXPECT_FALSE(field->isRightToLeftText);
    // The side follows the text back again, so the earlier switch to the right was not permanent.
    EXPECT_EQ(field->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(field->GetText(), "Hi");

    // Without detection both automatic switches go off and the alignment applies at once, with no
    // frame in between.
    TextExtensions::SetMultilingualText(*field, "x", AlignmentType::RightAligned, false, false);
    EXPECT_FALSE(field->autoAlignEnabled());
    EXPECT_FALSE(field->autoSetFlowEnabled());
    EXPECT_EQ(field->alignment, TextAnchor::MiddleRight);
}

// Emoji become inline sprites, the longest sequence first, and stay whole through the
// bidirectional processor in Arabic text; unknown ones are stripped.
TEST_F(TextFieldTest, EmojiShowAsSpritesThroughTheProcessor) {
    // The first two code points match id 1047 as a pair, not id 2 with a skin tone left over. That
    // id gives index 0 of sheet 1. U+1F601 is not in the table and vanishes, leaving the space
    // before it.
    field->SetText("\u26F9\U0001F3FB ok \U0001F601");
    session.engine.StepFrames(1);
    EXPECT_EQ(field->GetText(), "<sprite=\"EmojiSpriteAsset-1\" index=0> ok ");
    ASSERT_EQ(field->Runs().size(), 2u);
    EXPECT_TRUE(field->Runs()[0].isSprite);
    EXPECT_EQ(field->Runs()[0].spriteAsset, "EmojiSpriteAsset-1");

    field->SetText("مرحبا \U0001F600");
    session.engine.StepFrames(1);
    EXPECT_TRUE(field->isRightToLeftText);
    const std::string shown = field->GetText();
    EXPECT_NE(shown.find("<sprite=\"EmojiSpriteAsset-0\" index=1>"), std::string::npos) << shown;
    bool sprite = false;
    // Reordering may move the sprite within the line, so the search covers all runs instead of
    // relying on a position.
    for (const TextRun& run : field->Runs()) sprite = sprite || (run.isSprite && run.spriteIndex == 1);
    EXPECT_TRUE(sprite) << shown;

    // No new text is set here: flipping the switch must by itself make the next frame rebuild the
    // shown text.
    field->emojiEnabled(false);
    session.engine.StepFrames(1);
    EXPECT_EQ(field->GetText().find("sprite"), std::string::npos);
}

// A player cannot smuggle a sprite tag into a field that neutralises tags.
TEST_F(TextFieldTest, TypedTagsStayText) {
    // Written exactly like the tag the processor produces for id 1, so only the runs can tell
    // typed text from a real sprite.
    field->SetText("<sprite=\"EmojiSpriteAsset-0\" index=1>");
    session.engine.StepFrames(1);
    for (const TextRun& run : field->Runs()) EXPECT_FALSE(run.isSprite);
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

// A record held in memory with markup in both languages, which shows that tags survive in English
// and are neutralised in Arabic. It only stores the two texts; LocalizedStringExtension picks one
// by the current language.
class TwoLanguageRecord : public ILocalizedString {
public:
    std::string text_en() const override { return en; }
    void text_en(std::string value) override { en = std::move(value); }
    std::string text_ar() const override { return ar; }
    void text_ar(std::string value) override { ar = std::move(value); }
    std::string en = "<b>Venue</b>", ar = "طاولة <b>1</b>";
};

TEST(MultilingualTextTest, TwoLanguageRecordsFollowTheLanguage) {
    HeadlessSession session;
    Text& text = session.engine.GetScene().CreateObject("Record").AddComponent<Text>();
    const TwoLanguageRecord record;
    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_EQ(LocalizedStringExtension::GetLocalizedText(record), "<b>Venue</b>");
    LocalizedStringExtension::SetLocalizedString(text, record);
    EXPECT_EQ(text.GetText(), "<b>Venue</b>") << "English goes in unchanged";
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_EQ(LocalizedStringExtension::GetLocalizedText(record), "طاولة <b>1</b>");
    // The same record is set again after the switch, and the side, alignment and tag handling now
    // all come from the Arabic path.
    LocalizedStringExtension::SetLocalizedString(text, record);
    EXPECT_TRUE(text.isRightToLeftText);
    EXPECT_EQ(text.alignment, TextAnchor::MiddleRight);
    EXPECT_NE(text.GetText().find("<\u200B"), std::string::npos) << "tags neutralised: " << text.GetText();
    // Later tests share this setting. The checks above do not stop the test when they fail, so the
    // line is still reached.
    LocalizationManager::SetCurrentLanguage("English");
}

TEST(MultilingualTextTest, LocalizedStringPicksEnglishOnlyForEnglish) {
    LocalizedString text;
    EXPECT_EQ(text.GetString(Language::EN), "") << "both empty when made";
    text.english = "Win 3 games";
    text.arabic = "اربح 3 مباريات";
    EXPECT_EQ(text.GetString(Language::EN), "Win 3 games");
    EXPECT_EQ(text.GetString(Language::AR), "اربح 3 مباريات");
    EXPECT_EQ(text.GetString(static_cast<Language>(7)), "اربح 3 مباريات") << "any other value is Arabic";
}

// The legacy Arabic text shapes what it is given once, drops diacritics, and settles on its own
// output instead of shaping it again.
TEST(MultilingualTextTest, ArabicTextShapesOnceAndSettles) {
    HeadlessSession session;
    ArabicText& text = session.engine.GetScene().CreateObject("Legacy").AddComponent<ArabicText>();
    text.SetText("\u0628\u064E\u062A 12");  // a letter with a fatha, a letter, digits
    session.engine.StepFrames(2);
    // Shaped from the same letters without the fatha, so equality proves that the diacritic was
    // dropped. RawText() still has it.
    const std::string shaped = RTLSupport::FixForLTRField("\u0628\u062A 12");
    EXPECT_EQ(text.GetText(), shaped);
    EXPECT_EQ(text.RawText(), "\u0628\u064E\u062A 12");
    // Extra frames would expose a component that takes its own output for new input.
    session.engine.StepFrames(5);
    EXPECT_EQ(text.GetText(), shaped) << "settled";
    EXPECT_FALSE(text.IsDirty());
    // Having settled must not block later input; Latin text comes through as it is.
    text.SetText("abc");
    session.engine.StepFrames(2);
    EXPECT_EQ(text.GetText(), "abc");
}

}  // namespace
}  // namespace oudiro

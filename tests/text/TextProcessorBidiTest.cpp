#include "text/TextProcessorBidi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "text/TextLog.h"

namespace oudiro {
namespace {

using test::Show;

// Letters used below (logical) and their presentation forms:
//   Beh  U+0628: isolated FE8F, final FE90, initial FE91, medial FE92
//   Teh  U+062A: isolated FE95, final FE96, initial FE97, medial FE98
//   Seen U+0633: initial FEB3        Meem U+0645: final FEE2, initial FEE3
enum class Field { LTR, RTL, Dual };

struct BidiCase {
    const char* name;
    std::u16string input;
    Field field;
    std::u16string expected;
    TextFlow flow;
};

std::vector<BidiCase> Cases() {
    return {
        {"EmptyLTR", u"", Field::LTR, u"", TextFlow::LTR},
        {"EmptyRTL", u"", Field::RTL, u"", TextFlow::LTR},
        {"EmptyDual", u"", Field::Dual, u"", TextFlow::LTR},
        // The Arabic run and the digits after it form one reversed word; its trailing space leaves it.
        {"ArabicAndDigitsInsideLatin", u"Hello \u0628\u062A\u0645 12 world", Field::LTR,
         u"Hello 12 \uFEE2\uFE98\uFE91 world", TextFlow::LTR},
        {"LatinInsideArabicDual", u"\u0628\u0628 xyz \u0628", Field::Dual, u"\uFE91\uFE90 zyx \uFE8F",
         TextFlow::RTL},
        {"NoStrongLetterUnchanged", u"12 + 3.5 (%) -7", Field::LTR, u"12 + 3.5 (%) -7", TextFlow::LTR},
        {"NoStrongLetterDualUnchanged", u"[1]:2", Field::Dual, u"[1]:2", TextFlow::LTR},
        {"LatinInRTLFieldReversed", u"Hello world", Field::RTL, u"dlrow olleH", TextFlow::LTR},
        {"ArabicInLTRFieldShapedReversed", u"\u0628\u062A\u0645", Field::LTR, u"\uFEE2\uFE98\uFE91",
         TextFlow::RTL},
        {"ArabicDualShapedInOrder", u"\u0628\u062A\u0645", Field::Dual, u"\uFE91\uFE98\uFEE2", TextFlow::RTL},
        {"ArabicInRTLFieldShapedInOrder", u"\u0628\u062A\u0645", Field::RTL, u"\uFE91\uFE98\uFEE2",
         TextFlow::RTL},
        {"PhraseAndDigitsAfterHello", u"Hello \u0628\u062A \u0645\u0628 12", Field::LTR,
         u"Hello 12 \uFE90\uFEE3 \uFE96\uFE91", TextFlow::LTR},
        // In a left-to-right paragraph the space after the Arabic word starts the Latin word ...
        {"SpaceLeavesArabicWordInLTR", u"ab \u0628\u062A cd", Field::LTR, u"ab \uFE96\uFE91 cd",
         TextFlow::LTR},
        // ... in a right-to-left paragraph it stays with the Arabic word.
        {"SpaceStaysWithArabicWordInRTL", u"\u0628\u062A ab \u0633\u0645", Field::Dual,
         u"\uFE91\uFE96 ba \uFEB3\uFEE2", TextFlow::RTL},
        // Brackets around Latin letters after an Arabic word take the paragraph direction ...
        {"BracketsAroundLatinAfterArabic", u"\u0628 (ab) \u062A", Field::Dual, u"\uFE8F )ba( \uFE95",
         TextFlow::RTL},
        // ... and after a Latin word they are left-to-right and belong to it.
        {"BracketsAroundLatinAfterLatin", u"\u0628 xy (ab) \u062A", Field::Dual, u"\uFE8F )ba( yx \uFE95",
         TextFlow::RTL},
        {"NeutralBracketsMirroredInRTLWord", u"\u0628 (!) \u062A", Field::Dual, u"\uFE8F )!( \uFE95",
         TextFlow::RTL},
        {"RTLBracketsInLTRField", u"(\u0628\u062A)", Field::LTR, u"(\uFE96\uFE91)", TextFlow::RTL},
        {"UnpairedBracketsAreOrdinaryLTR", u"a ) b (", Field::LTR, u"a ) b (", TextFlow::LTR},
        {"UnpairedBracketsAreOrdinaryRTL", u"\u0628 ) \u062A (", Field::Dual, u"\uFE8F ( \uFE95 )",
         TextFlow::RTL},
        // Arabic digits with a separator stay one readable number.
        {"ArabicNumberWithSeparator", u"\u0628 1,5", Field::Dual, u"\uFE8F 5,1", TextFlow::RTL},
        {"DigitsFirstInRTLParagraph", u"12 \u0628", Field::Dual, u"21 \uFE8F", TextFlow::RTL},
        {"EuropeanNumberSeparatorsInLTR", u"a 1,000.5+2 $3 4%", Field::LTR, u"a 1,000.5+2 $3 4%",
         TextFlow::LTR},
        // Tags: in a right-to-left field every <...> pair stays whole and in order.
        {"TagsInRTLFieldLatin", u"<b>Hello</b>", Field::RTL, u"<b>olleH</b>", TextFlow::LTR},
        {"TagsInRTLFieldArabic", u"<b>\u0628\u062A</b>", Field::RTL, u"<b>\uFE91\uFE96</b>", TextFlow::LTR},
        {"TagInRTLParagraphRTLField", u"\u0628<i>\u062A", Field::RTL, u"\uFE8F<i>\uFE95", TextFlow::RTL},
        // In a left-to-right field only closing tags are kept whole ...
        {"ClosingTagKeptInLTRField", u"ab <b>\u0628\u062A</b>", Field::LTR, u"ab <b>\uFE96\uFE91</b>",
         TextFlow::LTR},
        {"ClosingTagKeptWholeUnshaped", u"x</\u0628>y", Field::LTR, u"x</\u0628>y", TextFlow::LTR},
        // ... other tags are ordinary brackets and letters.
        {"OpeningTagIsOrdinaryInLTRField", u"x<\u0628>y", Field::LTR, u"x<\uFE8F>y", TextFlow::LTR},
        {"LatinInBracketsInsideArabicLTRField", u"\u0628\u062A<b>\u0633\u0645", Field::LTR,
         u"\uFEE2\uFEB3<b>\uFE96\uFE91", TextFlow::RTL},
        {"ParagraphsKeepLineBreaksDual", u"\u0628\u062A\nab\n\u0633\u0645", Field::Dual,
         u"\uFE91\uFE96\nba\n\uFEB3\uFEE2", TextFlow::RTL},
        {"LatinParagraphsDual", u"ab\ncd", Field::Dual, u"ab\ncd", TextFlow::LTR},
        // Lam-Alef shortens the word; the digits after it stay on the right characters.
        {"NumberAfterLamAlef", u"\u0644\u0627 12 \u0628", Field::LTR, u"\uFE8F 12 \uFEFB", TextFlow::RTL},
        {"NumberAfterLamAlefDual", u"\u0628\u0644\u0627 34", Field::Dual, u"\uFE91\uFEFC 43", TextFlow::RTL},
        // A tag holding a Lam-Alef loses the Alef with the word, so the digits after it stay a number.
        {"LamAlefInsideATagRTLField", u"\u0628<\u0644\u0627>12", Field::RTL, u"\uFE8F<\uFEFB>21",
         TextFlow::RTL},
        {"TagWithoutLigatureRTLField", u"\u0628<\u0628\u0628>12", Field::RTL, u"\uFE8F<\uFE91\uFE90>21",
         TextFlow::RTL},
        {"LamAlefInsideAClosingTagLTRField", u"\u0628</\u0644\u0627></b>\u062A", Field::LTR,
         u"\uFE95</b></\uFEFB>\uFE8F", TextFlow::RTL},
        // The text between a tag and its closing tag stays between them, whichever way it runs.
        {"ColouredNameLTRField", u"Player <color=red>\u0623\u062D\u0645\u062F</color> won", Field::LTR,
         u"Player <color=red>\uFEAA\uFEE4\uFEA3\uFE83</color> won", TextFlow::LTR},
        {"ColouredNameDual", u"Player <color=red>\u0623\u062D\u0645\u062F</color> won", Field::Dual,
         u"Player <color=red>\uFEAA\uFEE4\uFEA3\uFE83</color> won", TextFlow::LTR},
        {"ColouredNameRTLField", u"Player <color=red>\u0623\u062D\u0645\u062F</color> won", Field::RTL,
         u"now <color=red>\uFE83\uFEA3\uFEE4\uFEAA</color> reyalP", TextFlow::LTR},
        {"NestedTagsAroundArabicLTRField", u"x <b><i>\u0628\u062A</i></b> y", Field::LTR,
         u"x <b><i>\uFE96\uFE91</i></b> y", TextFlow::LTR},
        {"NestedTagsAroundArabicRTLField", u"x <b><i>\u0628\u062A</i></b> y", Field::RTL,
         u"y <b><i>\uFE91\uFE96</i></b> x", TextFlow::LTR},
        {"TagsAroundDigitsRTLField", u"a <b>12</b> \u0628", Field::RTL, u"\uFE8F <b>21</b> a", TextFlow::LTR},
        {"TagsAroundLatinInArabicDual", u"\u0628\u062A <b>xy</b> \u0633", Field::Dual,
         u"\uFE91\uFE96 <b>yx</b> \uFEB1", TextFlow::RTL},
        // An opening tag that ran with Arabic text as ordinary characters still reads as a tag.
        {"TagsAroundLatinInArabicLTRField", u"\u0628\u062A <b>xy</b> \u0633", Field::LTR,
         u"\uFEB1 <b>xy</b> \uFE96\uFE91", TextFlow::RTL},
        {"TagsAroundArabicAndDigitsLTRField", u"hi <b>\u0628\u062A 12</b>x", Field::LTR,
         u"hi <b>12 \uFE96\uFE91</b>x", TextFlow::LTR},
        // Tags of different names are no pair.
        {"MismatchedTagsStay", u"ab <b>\u0628\u062A</i>", Field::LTR, u"ab <b></i>\uFE96\uFE91",
         TextFlow::LTR},
        // A character outside the Basic Multilingual Plane stays one character wherever it is reversed.
        {"EmojiInLatinRTLField", u"hi \U0001F600 x", Field::RTL, u"x \U0001F600 ih", TextFlow::LTR},
        {"EmojiInReversedLatinWordDual", u"\u0628 ab\U0001F600cd \u062A", Field::Dual,
         u"\uFE8F dc\U0001F600ba \uFE95", TextFlow::RTL},
        {"EmojiBetweenArabicLettersRTLField", u"hi \u0628\U0001F600\u062A x", Field::RTL,
         u"x \uFE95\U0001F600\uFE8F ih", TextFlow::LTR},
        {"EmojiInsideAReversedTag", u"a <\U0001F600> \u0628", Field::RTL, u"\uFE8F <\U0001F600> a",
         TextFlow::LTR},
        // A mark right after a bracket takes the bracket's direction and stays in its word.
        {"MarkAfterBracketTakesItsDirection", u"\u0628 xy (ab)\u0301 \u062A", Field::Dual,
         u"\uFE8F \u0301)ba( yx \uFE95", TextFlow::RTL},
        // Brackets after a Lam-Alef are still met at their own characters.
        {"BracketsAfterLamAlef", u"\u0644\u0627 (ab) \u0628", Field::Dual, u"\uFEFB )ba( \uFE8F",
         TextFlow::RTL},
        // A tag that leaves a reversed word with its trailing space is written once, after the word.
        {"TagAfterArabicWordWithDigits", u"hi \u0628\u062A 12 </b>x", Field::LTR, u"hi 12 \uFE96\uFE91 </b>x",
         TextFlow::LTR},
        {"TagAtTheEndAfterArabicWordRTLField", u"hi \u0628\u062A <b>", Field::RTL, u"<b> \uFE91\uFE96 ih",
         TextFlow::LTR},
        // Brackets inside a tag belong to the tag.
        {"BracketsInsideATag", u"\u0628<a(b)>\u062A", Field::RTL, u"\uFE8F<a(b)>\uFE95", TextFlow::RTL},
        // A tag is never mirrored, also when the word around it turns right-to-left after it.
        {"TagInWordThatTurnsRTL", u"\u0628 x <1> \u062A", Field::RTL, u"\uFE8F x <1> \uFE95", TextFlow::RTL},
    };
}

TextFlow RunField(TextProcessorBidi& processor, Field field, std::u16string& text) {
    switch (field) {
        case Field::LTR:
            return processor.ProcessTextForLTRField(text);
        case Field::RTL:
            return processor.ProcessTextForRTLField(text);
        case Field::Dual:
            return processor.ProcessTextForDualField(text);
    }
    return TextFlow::Any;
}

class TextProcessorBidiTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextLog::SetWarningSink([this](std::string_view line) { warnings.emplace_back(line); });
    }
    void TearDown() override { TextLog::SetWarningSink(nullptr); }

    std::vector<std::string> warnings;
};

TEST_F(TextProcessorBidiTest, CasesWithAFreshProcessor) {
    for (const BidiCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TextProcessorBidi processor;
        std::u16string text = c.input;
        EXPECT_EQ(RunField(processor, c.field, text), c.flow);
        EXPECT_EQ(Show(text), Show(c.expected));
    }
}

// The shared processor of the text helpers serves every call: nothing may leak between calls.
TEST_F(TextProcessorBidiTest, CasesWithOneReusedProcessor) {
    TextProcessorBidi processor;
    for (int round = 0; round < 2; ++round) {
        for (const BidiCase& c : Cases()) {
            SCOPED_TRACE(c.name);
            std::u16string text = c.input;
            EXPECT_EQ(RunField(processor, c.field, text), c.flow);
            EXPECT_EQ(Show(text), Show(c.expected));
        }
    }
}

TEST_F(TextProcessorBidiTest, StaticFormsMatchTheFieldForms) {
    for (const BidiCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        if (c.field == Field::LTR) {
            EXPECT_EQ(Show(TextProcessorBidi::ProcessTextForLTRField(std::u16string_view(c.input))),
                      Show(c.expected));
            EXPECT_EQ(Show(TextProcessorBidi::ProcessText(std::u16string_view(c.input))), Show(c.expected));
        } else if (c.field == Field::RTL) {
            EXPECT_EQ(Show(TextProcessorBidi::ProcessTextForRTLField(std::u16string_view(c.input))),
                      Show(c.expected));
        }
    }
    // UTF-8 forms: Arabic in a left-to-right field comes back shaped and reversed.
    EXPECT_EQ(TextProcessorBidi::ProcessText(std::string_view("\xD8\xA8\xD8\xAA")),
              "\xEF\xBA\x96\xEF\xBA\x91");
    EXPECT_EQ(TextProcessorBidi::ProcessTextForRTLField(std::string_view("ab")), "ba");
    // An emoji in a reversed run comes back whole, not as two replacement characters.
    EXPECT_EQ(TextProcessorBidi::ProcessTextForRTLField(std::string_view("hi \xF0\x9F\x98\x80 x")),
              "x \xF0\x9F\x98\x80 ih");
    EXPECT_EQ(TextProcessorBidi::ProcessText(std::string_view("\xD8\xA8 \xF0\x9F\x98\x80 \xD8\xAA")),
              "\xEF\xBA\x95 \xF0\x9F\x98\x80 \xEF\xBA\x8F");
}

TEST_F(TextProcessorBidiTest, ParagraphDirection) {
    struct FlowCase {
        std::u16string text;
        TextFlow flow;
    };
    const FlowCase cases[] = {
        {u"", TextFlow::LTR},
        {u"123 +-", TextFlow::LTR},
        {u"abc \u0628", TextFlow::LTR},
        {u"12 (\u0628) abc", TextFlow::RTL},
        {u"\u05D0", TextFlow::RTL},          // Hebrew is R
        {u"<b>\u0628", TextFlow::LTR},       // letters inside tags count
        {u"\u0661\u0662 x", TextFlow::LTR},  // Arabic digits are not strong
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(Show(c.text));
        EXPECT_EQ(TextProcessorBidi::GetTextFlow(c.text), c.flow);
    }
}

TEST_F(TextProcessorBidiTest, LamAlefAtTheEndOfTheTextWarnsOnce) {
    TextProcessorBidi processor;
    std::u16string text = u"\u0644\u0627";
    EXPECT_EQ(processor.ProcessTextForDualField(text), TextFlow::RTL);
    EXPECT_EQ(Show(text), Show(u"\uFEFB"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("wrong index len 1 index accessed 1 word is '", 0), 0u) << warnings[0];

    warnings.clear();
    text = u"\u0644\u0627 \u0628";
    processor.ProcessTextForDualField(text);
    EXPECT_TRUE(warnings.empty());
}

// Whatever the text, the processor gives a result: unpaired surrogates, stray tags, deep nesting,
// long Arabic text with many ligatures.
TEST_F(TextProcessorBidiTest, HostileTextsGiveAResult) {
    std::u16string deep(4000, u'(');
    deep += u"\u0628x";
    deep.append(4000, u')');
    std::u16string ligatures;
    for (int i = 0; i < 2000; ++i) ligatures += u"\u0628\u0644\u0627 12 <";
    const std::u16string texts[] = {
        deep,
        ligatures,
        std::u16string{0xD800, 0x0628, 0xDC00} + u" <</b>>> </ \u0644",
        u"\u0628 <b> </i x> \u0627\u0644",
        std::u16string(3000, u'#') + u"1",
        std::u16string(5000, u'(') + std::u16string(5000, u']'),
        [] {
            // Many nested tag pairs around reversed text, each one carried across it.
            std::u16string tags = u"x ";
            for (int i = 0; i < 1500; ++i) tags += u"<b>";
            tags += u"\u0628\u062A";
            for (int i = 0; i < 1500; ++i) tags += u"</b>";
            return tags + u" y";
        }(),
        u"\u064E\u0651(\u064E)\u0661,\u0662.",
    };
    TextProcessorBidi processor;
    for (const std::u16string& input : texts) {
        for (Field field : {Field::LTR, Field::RTL, Field::Dual}) {
            std::u16string text = input;
            RunField(processor, field, text);
            EXPECT_LE(text.size(), input.size());
            std::u16string fresh = input;
            TextProcessorBidi other;
            RunField(other, field, fresh);
            EXPECT_EQ(text, fresh);
        }
    }
}

}  // namespace
}  // namespace oudiro

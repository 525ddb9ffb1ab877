// Arabic letter shaping, seen through the processor: a dual call on an Arabic paragraph returns
// the shaped letters in logical order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "text/TextLog.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {
namespace {

using test::Show;

struct ShapeCase {
    const char* name;
    std::u16string input;
    std::u16string expected;
};

// Beh U+0628 (dual): FE8F isolated, FE90 final, FE91 initial, FE92 medial.
// Teh U+062A (dual): FE98 medial. Alef U+0627 (right-joining): FE8D isolated, FE8E final.
// Dal U+062F (right-joining): FEA9 isolated, FEAA final. Hamza U+0621 (non-joining): FE80.
// Lam U+0644 (dual): FEDD isolated, FEDF initial. Fatha U+064E and shadda U+0651 are marks.
const ShapeCase kCases[] = {
    {"OneLetterIsolated", u"\u0628", u"\uFE8F"},
    {"TwoLettersInitialFinal", u"\u0628\u0628", u"\uFE91\uFE90"},
    {"ThreeLettersInitialMedialFinal", u"\u0628\u0628\u0628", u"\uFE91\uFE92\uFE90"},
    {"AlefEndsTheJoining", u"\u0628\u0627\u0628\u0628", u"\uFE91\uFE8E\uFE91\uFE90"},
    {"MedialBeforeAlefThenIsolated", u"\u0628\u062A\u0627\u0628", u"\uFE91\uFE98\uFE8E\uFE8F"},
    {"RightJoiningAlone", u"\u062F\u0627", u"\uFEA9\uFE8D"},
    {"HamzaJoinsNothing", u"\u0628\u0621\u0628", u"\uFE8F\uFE80\uFE8F"},
    {"MarksAreTransparent", u"\u0628\u064E\u0628", u"\uFE91\u064E\uFE90"},
    {"TwoMarksBetweenLetters", u"\u0628\u064E\u0651\u0628", u"\uFE91\u064E\u0651\uFE90"},
    {"MarkLastInWord", u"\u0628\u0628\u064E", u"\uFE91\uFE90\u064E"},
    {"MarkFirstInWord", u"\u064E\u0628", u"\u064E\uFE8F"},
    {"TatweelJoinsBothSides", u"\u0628\u0640\u0628", u"\uFE91\u0640\uFE90"},
    {"LamAlefAtWordStartIsolated", u"\u0644\u0627 \u0628", u"\uFEFB \uFE8F"},
    {"LamAlefAfterJoiningLetterFinal", u"\u0628\u0644\u0627 \u0628", u"\uFE91\uFEFC \uFE8F"},
    {"LamAlefDoesNotJoinTheNextLetter", u"\u0644\u0627\u0628\u0628", u"\uFEFB\uFE91\uFE90"},
    {"LamAlefMaddaHamzaAboveBelow", u"\u0644\u0622 \u0644\u0623 \u0644\u0625 \u0628\u0644\u0622 x",
     u"\uFEF5 \uFEF7 \uFEF9 \uFE91\uFEF6 x"},
    {"LamMarkAlef", u"\u0644\u064E\u0627 \u0628", u"\uFEFB\u064E \uFE8F"},
    {"IsolatedLamBeforeSpaceIsNoLigature", u"\u0644 \u0627", u"\uFEDD \uFE8D"},
    {"LamBeforeOtherLetter", u"\u0644\u0628", u"\uFEDF\uFE90"},
    {"DigitsSpacesAndLatinBreakJoining", u"\u0628\u0661\u0628 \u0628", u"\uFE8F\u0661\uFE8F \uFE8F"},
};

TEST(ArabicShapingTest, WordsTakeTheirForms) {
    TextLog::SetWarningSink([](std::string_view) {});
    TextProcessorBidi processor;
    for (const ShapeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::u16string text = c.input;
        EXPECT_EQ(processor.ProcessTextForDualField(text), TextFlow::RTL);
        EXPECT_EQ(Show(text), Show(c.expected));
    }
    TextLog::SetWarningSink(nullptr);
}

// Latin letters stop an Arabic word, so they never meet the shaper; a Latin word between two
// Arabic ones leaves both sides unjoined.
TEST(ArabicShapingTest, LatinBetweenArabicLettersBreaksTheJoining) {
    std::u16string text = u"\u0628x\u0628";
    TextProcessorBidi processor;
    processor.ProcessTextForDualField(text);
    EXPECT_EQ(Show(text), Show(u"\uFE8Fx\uFE8F"));
}

}  // namespace
}  // namespace oudiro

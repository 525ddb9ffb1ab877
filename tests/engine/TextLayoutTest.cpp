/*
 * Checks how a text label breaks its string into lines, orders the characters of right-to-left
 * lines and places lines in the field. A Label sets up a session, canvas and text; a test then
 * sets direction and alignment, stores the text and reads the result of Layout(). Right-to-left
 * strings go through TextProcessorBidi before they are stored, and Visual() builds the expected
 * drawing order from the logical words. Since the headless metrics have fixed widths, expected
 * sizes are plain multiples of 10 and 24.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {
namespace {

// A label of the given width on a 1:1 canvas; the headless metrics give every code point half
// the font size (10 pixels at size 20) and a line 24 pixels.
struct Label {
    HeadlessSession session;
    Text* text = nullptr;
    Label(float width, float height = 200) {
        session.Platform().SetScreen(ScreenMetrics::Of(800, 800));
        EngineObject& canvas = session.engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        EngineObject& o = session.engine.GetScene().CreateObject("Label", &canvas);
        o.Transform().sizeDelta = {width, height};
        text = &o.AddComponent<Text>();
        text->fontSize = 20;
        session.engine.Tick();
    }
};

std::string Visual(std::string_view logicalLine) {
    return TextProcessorBidi::ProcessTextForLTRField(logicalLine);
}

TEST(TextLayoutTest, RightToLeftTextWrapsInReadingOrderEachLineDrawnInVisualOrder) {
    struct Case {
        const char* what;
        const char* logical;
        float width;
        std::vector<const char*> lines;  // the words of each line, in reading order
    };
    // Several widths are exact fits, so a line as wide as the field must not wrap: the first text
    // has 20 code points, 200 pixels, and its first two words have 11, 110 pixels. The joined
    // emoji is five code points, 50 pixels, and stays in one piece within 60.
    const Case cases[] = {
        {"Arabic, one line", "مرحبا عليكم يا صديقي", 200, {"مرحبا عليكم يا صديقي"}},
        {"Arabic, the first line full", "مرحبا عليكم يا صديقي", 110, {"مرحبا عليكم", "يا صديقي"}},
        {"Arabic, a word a line", "مرحبا عليكم يا صديقي", 60, {"مرحبا", "عليكم", "يا", "صديقي"}},
        {"Arabic with a vowel mark", "مَرحبا يا", 60, {"مَرحبا", "يا"}},
        {"mixed Arabic, Latin and digits", "نلعب Trix مع 4 أصدقاء", 100, {"نلعب Trix", "مع 4", "أصدقاء"}},
        {"mixed, wider", "نلعب Trix مع 4 أصدقاء", 140, {"نلعب Trix مع 4", "أصدقاء"}},
        {"a joined emoji stays whole",
         "مرحبا 👨‍👩‍👧 يا",
         60,
         {"مرحبا", "👨‍👩‍👧", "يا"}},
        {"emoji without spaces break between them", "😀😀😀😀😀😀😀😀", 50, {"😀😀😀😀😀", "😀😀😀"}},
    };
    for (const Case& c : cases) {
        Label l(c.width);
        l.text->isRightToLeftText = true;
        l.text->alignment = TextAnchor::UpperRight;
        // The field takes the processor's right-to-left form, not the logical string; Layout()
        // must still break it in reading order.
        l.text->SetText(TextProcessorBidi::ProcessTextForRTLField(std::string_view(c.logical)));
        const TextLayout layout = l.text->Layout();
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const TextLayoutLine& line = layout.lines[i];
            // A mark stays after its letter, where the processor's left-to-right form puts it before.
            std::string expected = Visual(c.lines[i]);
            // U+064E takes two bytes in UTF-8, hence the erase. The letter that followed it now
            // starts at `mark` and takes three bytes, as Arabic presentation forms do, so
            // inserting at mark + 3 puts the mark right after that letter.
            if (const auto mark = expected.find("\u064E"); mark != std::string::npos) {
                expected.erase(mark, 2);
                expected.insert(mark + 3, "\u064E");
            }
            EXPECT_EQ(line.VisualText(), expected) << c.what << ", line " << i;
            EXPECT_LE(line.width, c.width) << c.what << ", line " << i;
            // Aligned right, a line begins where the space left over ends: 80 pixels in a field of
            // 110 start at 30.
            EXPECT_FLOAT_EQ(line.x, c.width - line.width) << c.what << ", line " << i;
            EXPECT_FLOAT_EQ(line.top, 24.0f * static_cast<float>(i)) << c.what << ", line " << i;
        }
    }
}

TEST(TextLayoutTest, AWordWiderThanTheLineBreaksBetweenItsLetters) {
    Label l(40);
    l.text->isRightToLeftText = true;
    const std::string stored = TextProcessorBidi::ProcessTextForRTLField(std::string_view("ممممممممم"));
    l.text->SetText(stored);
    const TextLayout layout = l.text->Layout();
    // Nine letters of 10 pixels in a field of 40 make lines of four, four and one.
    ASSERT_EQ(layout.lines.size(), 3u);
    // Read from the top, the lines hold the word's letters in order, each drawn reversed.
    EXPECT_EQ(layout.lines[2].VisualText() + layout.lines[1].VisualText() + layout.lines[0].VisualText(),
              Visual("ممممممممم"));
    EXPECT_FLOAT_EQ(layout.lines[0].width, 40);
    EXPECT_FLOAT_EQ(layout.lines[2].width, 10);
}

TEST(TextLayoutTest, AlignmentPlacesEachLineAndTheBlock) {
    const std::string stored =
        TextProcessorBidi::ProcessTextForRTLField(std::string_view("مرحبا عليكم يا صديقي"));
    struct Case {
        TextAnchor alignment;
        float firstX, secondX, firstTop;
    };
    // Lines of 110 and 80 pixels in a field 120 wide and 200 high; the block is 48 high.
    for (const Case& c : {Case{TextAnchor::UpperRight, 10, 40, 0}, Case{TextAnchor::MiddleCenter, 5, 20, 76},
                          Case{TextAnchor::LowerLeft, 0, 0, 152}}) {
        Label l(120);
        l.text->isRightToLeftText = true;
        l.text->alignment = c.alignment;
        l.text->SetText(stored);
        const TextLayout layout = l.text->Layout();
        ASSERT_EQ(layout.lines.size(), 2u);
        // Right: 120 - 110 = 10 and 120 - 80 = 40. Centre: half of those, 5 and 20, with the top
        // at (200 - 48) / 2 = 76. Lower left: 0, with the top at 200 - 48 = 152.
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.firstX);
        EXPECT_FLOAT_EQ(layout.lines[1].x, c.secondX);
        EXPECT_FLOAT_EQ(layout.lines[0].top, c.firstTop);
        EXPECT_FLOAT_EQ(layout.lines[1].top, c.firstTop + 24);
        EXPECT_FLOAT_EQ(layout.height, 48);
    }
}

TEST(TextLayoutTest, LeftToRightTextAndLineFeedsAndStyledRuns) {
    Label l(100);
    // "three four" would be 100 pixels and fit, so the line feed alone parts those words. The tags
    // take no width: "four five" counts as 90.
    l.text->SetText("one two three\nfour <b>five six</b>");
    const TextLayout layout = l.text->Layout();
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) lines.push_back(line.VisualText());
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four five", "six"}));
    // The bold run keeps its own piece.
    ASSERT_EQ(layout.lines[2].pieces.size(), 2u);
    // The bold piece follows "four " with its space, five characters of 10 pixels.
    EXPECT_FLOAT_EQ(layout.lines[2].pieces[1].x, 50);
    // Without wrapping a line runs on.
    l.text->enableWordWrapping = false;
    // The line feed still splits the text, and Layout() follows the changed flag without the text
    // being set again.
    EXPECT_EQ(l.text->Layout().lines.size(), 2u);
}

}  // namespace
}  // namespace oudiro

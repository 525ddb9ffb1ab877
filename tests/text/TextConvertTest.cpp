/*
 * Checks conversion between UTF-8 and UTF-16 both ways, with malformed input turning into U+FFFD
 * replacement characters instead of failing.
 */
#include "text/TextConvert.h"

#include <gtest/gtest.h>

namespace oudiro {
namespace {

TEST(TextConvertTest, RoundTripsAndReplacesMalformedInput) {
    const std::string mixed = "ab \xD8\xA8\xD8\xAA \xF0\x9F\x98\x80 \xE2\x98\xBA";
    EXPECT_EQ(ToUtf16(mixed), u"ab \u0628\u062A \U0001F600 \u263A");
    EXPECT_EQ(ToUtf8(ToUtf16(mixed)), mixed);
    EXPECT_EQ(ToUtf16(""), u"");
    EXPECT_EQ(ToUtf8(u""), "");

    // The literal is split because a hex escape swallows the hex digits after it, so \xFF followed
    // directly by b would read as \xFFb.
    EXPECT_EQ(ToUtf16("a\xFF"
                      "b"),
              u"a\uFFFDb");                   // a byte that starts nothing
    EXPECT_EQ(ToUtf16("a\xD8"), u"a\uFFFD");  // cut-off sequence
    EXPECT_EQ(ToUtf8(std::u16string{u'a', 0xDC00, u'b'}),
              "a\xEF\xBF\xBD"
              "b");                                                                 // lone low surrogate
    EXPECT_EQ(ToUtf8(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");  // a reversed pair
}

}  // namespace
}  // namespace oudiro

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "encoding/HashExtensions.h"

namespace oudiro {
namespace {

// The ids are computed at compile time; the protocol's check values must hold there already.
static_assert(SignalId("PlayCard") == 0x5E87AA8E);
static_assert(SignalId("") == 0x162A16FE);
static_assert(SignalName("PlayCard").id == 1585949326);

TEST(HashExtensionsTest, ProtocolCheckValues) {
    struct Case {
        const char* name;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 0x162A16FE},          // no units
        {"a", 0x2925D818},         // one unit feeds both accumulators
        {"abc", 0xFA268D7B},       // odd length
        {"PlayCard", 0x5E87AA8E},  // even length
        {"GetGeneralStats", 0x90AF956A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(HashExtensions::GetConsistentHashCode(c.name)), c.hash) << c.name;
    EXPECT_EQ(static_cast<uint32_t>(PromiseReplyId("GetGeneralStats")), 0xD97AFC22u);
    EXPECT_EQ(PromiseReplyId("GetGeneralStats"), SignalId("#GetGeneralStats"));
}

TEST(HashExtensionsTest, Utf8TextHashesItsUtf16Units) {
    // U+00E9 is one unit, U+1F600 two (a surrogate pair): the UTF-8 form must hash like the UTF-16 one.
    EXPECT_EQ(HashExtensions::GetConsistentHashCode("caf\xC3\xA9"),
              HashExtensions::GetConsistentHashCode(u"caf\u00E9"));
    EXPECT_EQ(HashExtensions::GetConsistentHashCode("x\xF0\x9F\x98\x80"),
              HashExtensions::GetConsistentHashCode(u"x\U0001F600"));
    // A stray continuation byte stands for U+FFFD.
    EXPECT_EQ(HashExtensions::GetConsistentHashCode("a\x80"),
              HashExtensions::GetConsistentHashCode(u"a\uFFFD"));
}

}  // namespace
}  // namespace oudiro

/*
 * Checks the emoji table and the text functions built around it. EmojiMap keeps one static table
 * from UTF-16 sequences to sprite ids, and EmojiUtility turns known sequences into sprite tags or
 * strips surrogates from a text. Because the table is shared by the whole program, tests that load
 * it also clear it at the end, the fixture doing so for its own tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "text/EmojiMap.h"
#include "text/EmojiUtility.h"

namespace oudiro {
namespace {

using test::Show;

// Unit counts matter below: this is two units (D83D DE00), the ball is one, and the skin tone is
// two (D83C DFFB).
const std::u16string kGrinning = u"\U0001F600";
const std::u16string kBouncingBall = u"\u26F9";
const std::u16string kLightSkin = u"\U0001F3FB";

class EmojiTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against an empty table;
    // TearDown still runs.
    void SetUp() override { ASSERT_TRUE(EmojiMap::LoadTableFile(OUDIRO_TEST_DIR "/EmojiTable.txt")); }
    void TearDown() override { EmojiMap::Clear(); }
};

TEST_F(EmojiTest, TableIsIndexedByFirstUnitLongestFirst) {
    EXPECT_EQ(EmojiMap::Count(), 12u);
    std::span<const int32_t> lengths;
    ASSERT_TRUE(EmojiMap::TryGetPossibleEmojiLengths(0x26F9, lengths));
    // The ball with a skin tone takes 1 + 2 = 3 units, the ball alone 1. Longest first lets a
    // matcher stop at its first hit.
    EXPECT_EQ(std::vector<int32_t>(lengths.begin(), lengths.end()), (std::vector<int32_t>{3, 1}));
    // U+1F3CA ... (7 units) and the flag (4 units) share their high surrogate.
    ASSERT_TRUE(EmojiMap::TryGetPossibleEmojiLengths(0xD83C, lengths));
    EXPECT_EQ(std::vector<int32_t>(lengths.begin(), lengths.end()), (std::vector<int32_t>{7, 4}));
    // The span still holds {7, 4} from the call before, so this shows that a miss resets it.
    EXPECT_FALSE(EmojiMap::TryGetPossibleEmojiLengths(u'a', lengths));
    EXPECT_TRUE(lengths.empty());

    int32_t id = 0;
    EXPECT_TRUE(EmojiMap::TryGetEmojiSpriteID(u"\u263A\uFE0F", id));
    EXPECT_EQ(id, 18);
    EXPECT_TRUE(EmojiMap::TryGetEmojiSpriteID(u"\U0001F1FF\U0001F1FC", id));
    EXPECT_EQ(id, 2620);
    // The match is exact: without its variation selector U+FE0F the same sign is unknown.
    EXPECT_FALSE(EmojiMap::TryGetEmojiSpriteID(u"\u263A", id));
}

// The cases sit on the sheet boundaries. Sheet 0 uses the id itself as index, sheet 1 subtracts
// 1047 (1926 gives 879) and sheet 2 subtracts 1927 (2620 gives 693).
TEST_F(EmojiTest, SpriteTagsBySheet) {
    const struct {
        int32_t id;
        const char16_t* tag;
    } cases[] = {
        {1, u"<sprite=\"EmojiSpriteAsset-0\" index=1>"},
        {1046, u"<sprite=\"EmojiSpriteAsset-0\" index=1046>"},
        {1047, u"<sprite=\"EmojiSpriteAsset-1\" index=0>"},
        {1926, u"<sprite=\"EmojiSpriteAsset-1\" index=879>"},
        {1927, u"<sprite=\"EmojiSpriteAsset-2\" index=0>"},
        {2620, u"<sprite=\"EmojiSpriteAsset-2\" index=693>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(EmojiUtility::GetSpriteFormatString(c.id)), Show(c.tag)) << c.id;
}

TEST_F(EmojiTest, ProcessEmojiRewritesKnownSequences) {
    const std::u16string sheet0index1 = u"<sprite=\"EmojiSpriteAsset-0\" index=1>";
    // The ball with a skin tone must become one tag for id 1047, not the ball's tag followed by a
    // stray tone. The cut-off case ends in a high surrogate, where looking for a longer sequence
    // must not read past the end.
    const struct {
        const char* name;
        std::u16string input;
        std::u16string expected;
    } cases[] = {
        {"Alone", kGrinning, sheet0index1},
        {"SkinToneWinsOverItsPictograph", kBouncingBall + kLightSkin,
         u"<sprite=\"EmojiSpriteAsset-1\" index=0>"},
        {"PictographAlone", kBouncingBall + u"!", u"<sprite=\"EmojiSpriteAsset-0\" index=1046>!"},
        {"BetweenText", u"hi " + kGrinning + u" \u0628" + kGrinning,
         u"hi " + sheet0index1 + u" \u0628" + sheet0index1},
        {"JoinedSequence", u"\U0001F3CA\U0001F3FE\u200D\u2640\uFE0F.",
         u"<sprite=\"EmojiSpriteAsset-0\" index=1044>."},
        {"NoEmojiUnchanged", u"plain \u0628 text", u"plain \u0628 text"},
        {"UnknownSequenceUnchanged", u"\u263A x", u"\u263A x"},
        {"CutOffSequenceUnchanged", std::u16string{u'x', 0xD83D}, std::u16string{u'x', 0xD83D}},
        {"Empty", u"", u""},
    };
    // Starts non-empty and is reused by all cases, so ProcessEmoji must replace the old content
    // instead of appending to it.
    std::u16string builder = u"left over";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmojiUtility::ProcessEmoji(c.input, builder);
        EXPECT_EQ(Show(builder), Show(c.expected));
    }
}

// Removal goes by surrogate range, not by the table, so no table is loaded. Emoji of a single
// non-surrogate unit stay, and unpaired surrogates go too.
TEST(EmojiUtilityTest, CleanEmojiRemovesEverySurrogate) {
    const struct {
        std::u16string input;
        std::u16string expected;
    } cases[] = {
        {u"a\U0001F600b", u"ab"},
        {u"\u263A\uFE0F stays", u"\u263A\uFE0F stays"},
        {std::u16string{0xD83D} + u" lone " + std::u16string{0xDE00}, u" lone "},
        {u"\U0001F1FF\U0001F1FC", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.input;
        EmojiUtility::CleanEmoji(text);
        EXPECT_EQ(Show(text), Show(c.expected));
    }
}

TEST(EmojiMapTest, BadTablesAreRejectedAndTheOldOneKept) {
    // Comment lines, blank lines, a carriage return and a trailing comment are all accepted,
    // leaving two entries with ids 5 and 6.
    ASSERT_TRUE(EmojiMap::LoadTable("# comment only\n\n5 1F600\r\n6 26F9 1F3FB # tail\n"));
    EXPECT_EQ(EmojiMap::Count(), 2u);
    const char* bad[] = {
        "1 1F60G",           // not hex
        "0 1F600",           // id must be positive
        "x 1F600",           // id not a number
        "1 D83D",            // a surrogate is no code point
        "1 110000",          // beyond Unicode
        "1",                 // no sequence
        "1 1F600\n1 1F601",  // id twice
        "1 1F600\n2 1F600",  // sequence twice
    };
    // Loading is all or nothing. In the last two tables the first line is valid, so a loader that
    // stored entries while reading would already have changed the count of 2.
    for (const char* table : bad) {
        EXPECT_FALSE(EmojiMap::LoadTable(table)) << table;
        EXPECT_EQ(EmojiMap::Count(), 2u) << table;
    }
    EXPECT_FALSE(EmojiMap::LoadTableFile(OUDIRO_TEST_DIR "/no-such-table.txt"));
    int32_t id = 0;
    // The count alone could hide replaced content; finding id 6 again proves the first table's
    // entry survived.
    EXPECT_TRUE(EmojiMap::TryGetEmojiSpriteID(u"\u26F9\U0001F3FB", id));
    EXPECT_EQ(id, 6);
    // This test runs without the fixture, so it empties the shared table itself.
    EmojiMap::Clear();
    EXPECT_EQ(EmojiMap::Count(), 0u);
}

}  // namespace
}  // namespace oudiro

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "text/EmojiMap.h"
#include "text/EmojiUtility.h"
#include "text/TextConvert.h"

namespace oudiro {
namespace {

const std::string Assets = OUDIRO_ASSETS_DIR;

// The table generated from the system's emoji data: it loads, its ids follow the data's order
// (faces first) and split over the three sheets where the sprite tags expect them, and every id
// has its cell in its sheet's atlas.
TEST(EmojiTableTest, TheGeneratedTableMatchesItsSheets) {
    ASSERT_TRUE(EmojiMap::LoadTableFile(Assets + "/EmojiTable.txt"));
    EXPECT_GT(EmojiMap::Count(), 3000u);
    int32_t id = 0;
    ASSERT_TRUE(EmojiMap::TryGetEmojiSpriteID(u"\U0001F600", id));
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(EmojiMap::TryGetEmojiSpriteID(u"\u263A\uFE0F", id));
    ASSERT_TRUE(EmojiMap::TryGetEmojiSpriteID(u"\U0001F1FF\U0001F1FC", id));
    EXPECT_GE(id, EmojiUtility::spriteSheet2StartIndex) << "flags come last";

    std::u16string out;
    EmojiUtility::ProcessEmoji(u"a\u26F9\U0001F3FBb", out);
    ASSERT_TRUE(EmojiMap::TryGetEmojiSpriteID(u"\u26F9\U0001F3FB", id));
    EXPECT_EQ(out, u"a" + EmojiUtility::GetSpriteFormatString(id) + u"b") << "the skin-toned sequence wins";
    EmojiUtility::ProcessEmoji(u"no emoji here", out);
    EXPECT_EQ(out, u"no emoji here");

    nlohmann::json atlases[3];
    for (int sheet = 0; sheet < 3; ++sheet) {
        std::ifstream in(Assets + "/sprites/EmojiSpriteAsset-" + std::to_string(sheet) + ".atlas.json");
        atlases[sheet] = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(atlases[sheet].is_object());
    }
    for (int32_t check : {1, 1046, 1047, 1926, 1927, static_cast<int32_t>(EmojiMap::Count())}) {
        const std::string tag = ToUtf8(EmojiUtility::GetSpriteFormatString(check));
        const int sheet = tag[tag.find('-') + 1] - '0';
        const std::string index = tag.substr(tag.find("index=") + 6, tag.size() - tag.find("index=") - 7);
        EXPECT_TRUE(atlases[sheet]["sprites"].contains(index)) << tag;
    }
    EmojiMap::Clear();
}

}  // namespace
}  // namespace oudiro

/*
 * Pins the exact rich-text strings built for coin, gem and XP amounts, tags and cost labels, and
 * the removal of emoji from UTF-8 text. Two of the tests run a table of inputs and expected
 * outputs through one loop. The cost string test also depends on static state, the current
 * language and the preferences, so it sets that state up before its first check and resets it at
 * the end.
 */
#include "appservices/TextUtility.h"

#include <gtest/gtest.h>

#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {

TEST(TextUtilityTest, AmountsWithSprites) {
    struct Case {
        std::string made;
        const char* expected;
    };
    // Without a size, a space separates a number from the sprite after it; with a size there is
    // none, as in 150<size=40>. A positive gem price wins over the coin price: (100, 5) shows 5
    // gems, while gem prices of 0 and -1 fall back to 100 coins.
    const Case cases[] = {
        {TextUtility::MakeCoinAmount(150), "<sprite name=Coin>150"},
        {TextUtility::MakeCoinAmount(150, true), "150 <sprite name=Coin>"},
        {TextUtility::MakeCoinAmount(150, true, 40.0f), "150<size=40><sprite name=Coin></size>"},
        {TextUtility::MakeCoinAmount(150, false, 40.0f), "<size=40><sprite name=Coin></size>150"},
        {TextUtility::MakeGemAmount(7, false, 12.5f), "<size=12.5><sprite name=Gem></size>7"},
        {TextUtility::MakeXPAmount(-3), "<sprite name=XP>-3"},
        {TextUtility::MakeCharacterTag("Sami", true), "Sami <sprite name=Character>"},
        {TextUtility::MakeCardTag("Gold"), "<sprite name=Card>Gold"},
        {TextUtility::MakeBackgroundTag("Sea"), "<sprite name=Background>Sea"},
        {TextUtility::MakeCoinOrGemAmount(100, 0), "<sprite name=Coin>100"},
        {TextUtility::MakeCoinOrGemAmount(100, 5), "<sprite name=Gem>5"},
        {TextUtility::MakeCoinOrGemAmount(100, -1), "<sprite name=Coin>100"},
        {TextUtility::MakeCostString(250, 0, true), "CostLabel <sprite name=Coin>250"},
        {TextUtility::MakeCostString(250, 3, false), "<sprite name=Gem>3 CostLabel"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

// Without a language given, the order follows the interface language of the preferences.
TEST(TextUtilityTest, CostStringFollowsThePreferencesLanguage) {
    HeadlessSession session;
    Preferences::ResetStaticState();
    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_EQ(TextUtility::MakeCostString(250, 0), "CostLabel <sprite name=Coin>250");
    Preferences::Instance().Language(Language::AR);
    // The amount now comes before the label, and the gem price of 3 replaces the 250 coins.
    EXPECT_EQ(TextUtility::MakeCostString(250, 3), "<sprite name=Gem>3 CostLabel");
    // Both settings are static, so they are put back here; otherwise later tests in the same
    // process would start with this test's language.
    LocalizationManager::SetCurrentLanguage("English");
    Preferences::ResetStaticState();
}

TEST(TextUtilityTest, StripsEmojiButKeepsText) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    // Spaces around a removed emoji stay, which leaves two of them after "love". A digit, # or *
    // is dropped only as the base of a keycap: the 1 of the keycap row vanishes, while "#1 * 42"
    // is unchanged.
    const Case cases[] = {
        {"Hi \U0001F600", "Hi "},                                // single emoji
        {"\U0001F44D\U0001F3FDok", "ok"},                        // skin-tone modifier
        {"a\U0001F468\u200D\U0001F469\u200D\U0001F467b", "ab"},  // family joined by ZWJ
        {"\U0001F469\U0001F3FD\u200D\U0001F4BB!", "!"},          // person with tone and ZWJ
        {"\U0001F1EF\U0001F1F5 flag", " flag"},                  // regional-indicator pair
        {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007Fx", "x"},  // subdivision tags
        {"1\uFE0F\u20E3 #\u20E3*\u20E3", " "},                                             // keycaps
        {"\u2764\uFE0F love \u2708 \u263A", " love  "},  // basic-plane pictographs, with VS16
        {"#1 * 42", "#1 * 42"},                          // plain digits and signs stay
        {"\u0628\u200D\u0628 \u0645\u0631\u062D\u0628\u0627",
         "\u0628\u200D\u0628 \u0645\u0631\u062D\u0628\u0627"},
        {"\U0001F600\u200D", "\u200D"},  // a joiner that joins nothing stays
        {"caf\u00E9 \u00E0", "caf\u00E9 \u00E0"},
        {"", ""},
        {"bad\xFF\xFEutf8\U0001F600", "bad\xFF\xFEutf8"},  // malformed bytes are copied
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtility::StripEmojis(c.text), c.stripped) << c.text;
}

}  // namespace
}  // namespace oudiro

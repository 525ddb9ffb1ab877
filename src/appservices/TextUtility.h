#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oudiro {

// Rich-text helpers for amounts of coins, gems and experience, shown with the text renderer's inline
// sprites, and emoji removal.
// Example: MakeCoinAmount(150, true) == "150 <sprite name=Coin>".
class TextUtility {
public:
    // Without a size: "<sprite name={0}>{1}", or "{1} <sprite name={0}>" when flipped; with a size the
    // sprite is wrapped in "<size={2}>…</size>" and no space is added.
    static std::string MakeGenericCurrencyAmount(std::string_view text, std::string_view currencySpriteName,
                                                 bool flip, std::optional<float> spriteSize);

    static std::string MakeCoinAmount(int64_t coinAmount, bool flip = false,
                                      std::optional<float> spriteSize = {});
    static std::string MakeGemAmount(int64_t gemAmount, bool flip = false,
                                     std::optional<float> spriteSize = {});
    static std::string MakeXPAmount(int64_t xpAmount, bool flip = false,
                                    std::optional<float> spriteSize = {});
    static std::string MakeCharacterTag(std::string_view text, bool flip = false,
                                        std::optional<float> spriteSize = {});
    static std::string MakeCardTag(std::string_view text, bool flip = false,
                                   std::optional<float> spriteSize = {});
    static std::string MakeBackgroundTag(std::string_view text, bool flip = false,
                                         std::optional<float> spriteSize = {});
    // The gem amount when there is at least one gem, otherwise the coin amount.
    static std::string MakeCoinOrGemAmount(int64_t coinAmount, int64_t gemAmount, bool flip = false,
                                           std::optional<float> spriteSize = {});
    // The translated "CostLabel" and the amount joined by a space: label first in English, amount first
    // in Arabic, as the interface language of the player's preferences says.
    static std::string MakeCostString(int64_t coinAmount, int64_t gemAmount);
    // The same for a language given by the caller.
    static std::string MakeCostString(int64_t coinAmount, int64_t gemAmount, bool isEnglish);

    // The UTF-8 text without its emoji: pictographs with their presentation selectors, skin-tone
    // modifiers and tag sequences, zero-width-joiner sequences, flags and keycaps. Plain digits, "#",
    // "*" and a joiner between letters (Arabic shaping uses it) stay.
    static std::string StripEmojis(std::string_view text);
};

}  // namespace oudiro

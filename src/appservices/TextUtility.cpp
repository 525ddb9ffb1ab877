/*
 * Builds rich-text strings that pair a text with an inline sprite, and strips emoji from UTF-8
 * text. The amount and tag makers differ only in the sprite name they pass to
 * MakeGenericCurrencyAmount, which alone decides the layout. StripEmojis walks the text with a
 * Scanner, which finds where an emoji sequence ends without changing any state of its own.
 * Whatever the scanner does not recognise is copied byte for byte.
 */
#include "appservices/TextUtility.h"

#include <climits>
#include <cstdint>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "appservices/Preferences.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {
namespace {

constexpr UChar32 ZeroWidthJoiner = 0x200D;
constexpr UChar32 TextSelector = 0xFE0E;
constexpr UChar32 EmojiSelector = 0xFE0F;
constexpr UChar32 CombiningKeycap = 0x20E3;
constexpr UChar32 TagFirst = 0xE0020;
constexpr UChar32 TagLast = 0xE007E;
constexpr UChar32 CancelTag = 0xE007F;

// A view over the caller's bytes, which must outlive it. Positions are byte offsets, and every
// method takes the position as an argument, so looking ahead and giving up costs nothing.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : s(reinterpret_cast<const uint8_t*>(text.data())), length(static_cast<int32_t>(text.size())) {}

    int32_t Length() const { return length; }

    // The code point at i (negative for a malformed sequence) and where the next one starts.
    UChar32 At(int32_t i, int32_t& next) const {
        // At the end the position stays put and the negative sentinel matches no code point, so
        // callers can look ahead without checking the length.
        if (i >= length) {
            next = i;
            return U_SENTINEL;
        }
        UChar32 c;
        U8_NEXT(s, i, length, c);
        next = i;
        return c;
    }

    // Consumes one code point at i when it is c.
    bool Take(int32_t& i, UChar32 c) const {
        // On a mismatch i is untouched, which lets callers ignore the result for optional parts.
        int32_t next;
        if (At(i, next) != c) return false;
        i = next;
        return true;
    }

    // The end of one emoji element that starts at i, or -1 when none starts there.
    int32_t ElementEnd(int32_t i) const {
        int32_t j;
        UChar32 c = At(i, j);
        if (c < 0) return -1;
        // Digits, # and * count only as the base of a keycap: "1" followed by U+20E3 is an
        // element, with or without the emoji selector between them, while a bare "1" gives -1 and
        // stays in the text.
        if (c == '#' || c == '*' || (c >= '0' && c <= '9')) {
            Take(j, EmojiSelector);
            return Take(j, CombiningKeycap) ? j : -1;
        }
        if (u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR)) {
            int32_t k;
            // Indicators are taken in pairs, so four in a row make two flags. A lone one still
            // counts as an element.
            if (u_hasBinaryProperty(At(j, k), UCHAR_REGIONAL_INDICATOR)) j = k;
            return j;
        }
        if (!IsPictograph(c)) return -1;
        // At most one selector is taken, and the emoji one is tried first.
        if (!Take(j, EmojiSelector)) Take(j, TextSelector);
        int32_t k;
        if (u_hasBinaryProperty(At(j, k), UCHAR_EMOJI_MODIFIER)) {
            j = k;
            Take(j, EmojiSelector);
        }
        // Subdivision flags: tag letters closed by the cancel tag.
        for (UChar32 t = At(j, k); t >= TagFirst && t <= TagLast; t = At(j, k)) j = k;
        // Optional: tag letters without a closing cancel tag are part of the element all the same.
        Take(j, CancelTag);
        return j;
    }

    // The end of an element and every element joined to it by a zero-width joiner.
    int32_t SequenceEnd(int32_t i) const {
        int32_t end = ElementEnd(i);
        if (end < 0) return -1;
        for (;;) {
            // The joiner is consumed on a copy. When no element follows it, the sequence ends
            // before the joiner, which then remains in the text.
            int32_t afterJoiner = end;
            if (!Take(afterJoiner, ZeroWidthJoiner)) return end;
            int32_t next = ElementEnd(afterJoiner);
            if (next < 0) return end;
            end = next;
        }
    }

private:
    // Modifiers are included so that a skin tone standing without a base is also an element.
    static bool IsPictograph(UChar32 c) {
        return u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) ||
               u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) ||
               u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER);
    }

    const uint8_t* s;
    int32_t length;
};

}  // namespace

std::string TextUtility::MakeGenericCurrencyAmount(std::string_view text, std::string_view currencySpriteName,
                                                   bool flip, std::optional<float> spriteSize) {
    if (!spriteSize) {
        return flip ? fmt::format("{1} <sprite name={0}>", currencySpriteName, text)
                    : fmt::format("<sprite name={0}>{1}", currencySpriteName, text);
    }
    // The argument order is fixed and the numbered placeholders do the reordering, so flipping
    // changes only the format string.
    return flip ? fmt::format("{1}<size={2}><sprite name={0}></size>", currencySpriteName, text, *spriteSize)
                : fmt::format("<size={2}><sprite name={0}></size>{1}", currencySpriteName, text, *spriteSize);
}

std::string TextUtility::MakeCoinAmount(int64_t coinAmount, bool flip, std::optional<float> spriteSize) {
    return MakeGenericCurrencyAmount(std::to_string(coinAmount), "Coin", flip, spriteSize);
}

std::string TextUtility::MakeGemAmount(int64_t gemAmount, bool flip, std::optional<float> spriteSize) {
    return MakeGenericCurrencyAmount(std::to_string(gemAmount), "Gem", flip, spriteSize);
}

std::string TextUtility::MakeXPAmount(int64_t xpAmount, bool flip, std::optional<float> spriteSize) {
    return MakeGenericCurrencyAmount(std::to_string(xpAmount), "XP", flip, spriteSize);
}

std::string TextUtility::MakeCharacterTag(std::string_view text, bool flip, std::optional<float> spriteSize) {
    return MakeGenericCurrencyAmount(text, "Character", flip, spriteSize);
}

std::string TextUtility::MakeCardTag(std::string_view text, bool flip, std::optional<float> spriteSize) {
    return MakeGenericCurrencyAmount(text, "Card", flip, spriteSize);
}

std::string TextUtility::MakeBackgroundTag(std::string_view text, bool flip,
                                           std::optional<float> spriteSize) {
    return MakeGenericCurrencyAmount(text, "Background", flip, spriteSize);
}

std::string TextUtility::MakeCoinOrGemAmount(int64_t coinAmount, int64_t gemAmount, bool flip,
                                             std::optional<float> spriteSize) {
    // Gems win when both amounts are given: 500 coins and 3 gems show only the 3 gems. With
    // neither, the result is a coin amount of 0.
    return gemAmount >= 1 ? MakeGemAmount(gemAmount, flip, spriteSize)
                          : MakeCoinAmount(coinAmount, flip, spriteSize);
}

std::string TextUtility::MakeCostString(int64_t coinAmount, int64_t gemAmount) {
    return MakeCostString(coinAmount, gemAmount, Preferences::Instance().isEnglish());
}

std::string TextUtility::MakeCostString(int64_t coinAmount, int64_t gemAmount, bool isEnglish) {
    std::string label = TranslateUtility::Translate("CostLabel");
    // Uses the default layout, sprite before number, whichever side the label goes on.
    std::string amount = MakeCoinOrGemAmount(coinAmount, gemAmount);
    return isEnglish ? label + " " + amount : amount + " " + label;
}

std::string TextUtility::StripEmojis(std::string_view text) {
    // The scanner's offsets are int32, so a longer text is returned unchanged, emoji included.
    if (text.size() > static_cast<size_t>(INT32_MAX)) return std::string(text);
    Scanner scanner(text);
    std::string result;
    // The result can only be as long as the input or shorter, so one reservation is enough.
    result.reserve(text.size());
    int32_t i = 0;
    while (i < scanner.Length()) {
        int32_t end = scanner.SequenceEnd(i);
        // A found sequence covers at least one code point; -1 fails this test and falls through to
        // the copy below.
        if (end > i) {
            i = end;
            continue;
        }
        int32_t next;
        // Advances by at least one byte even on a malformed sequence, so the loop ends and the bad
        // bytes are kept as they are.
        scanner.At(i, next);
        result.append(text.substr(static_cast<size_t>(i), static_cast<size_t>(next - i)));
        i = next;
    }
    return result;
}

}  // namespace oudiro

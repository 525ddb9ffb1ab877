#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace oudiro {

// Emoji in player-written text. The renderer's fonts cannot show emoji: CleanEmoji strips every
// surrogate (what the text helpers do before showing a text); ProcessEmoji instead rewrites known
// sequences of EmojiMap as the renderer's inline-sprite tags.
class EmojiUtility {
public:
    static constexpr int32_t spriteSheet1StartIndex = 1047;
    static constexpr int32_t spriteSheet2StartIndex = 1927;

    // The inline-sprite tag of a sprite id: <sprite="EmojiSpriteAsset-{sheet}" index={index}>.
    static std::u16string GetSpriteFormatString(int32_t emojiID);
    static void CleanEmoji(std::u16string& builder);
    static void ProcessEmoji(std::u16string_view originalText, std::u16string& emojiBuilder);
};

}  // namespace oudiro

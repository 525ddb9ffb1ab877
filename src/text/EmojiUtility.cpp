/*
 * Rewrites known emoji in UTF-16 text as sprite tags, or strips surrogates. ProcessEmoji walks the
 * text once, asks EmojiMap which sequence lengths can start at the current unit, and on a hit
 * copies the plain stretch before it, followed by the tag from GetSpriteFormatString.
 */
#include "text/EmojiUtility.h"

#include <algorithm>
#include <span>

#include "text/EmojiMap.h"

namespace oudiro {

namespace {

void AppendAscii(std::u16string& out, std::string_view text) {
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

}  // namespace

// The higher start is tested first and the index counts from the chosen sheet's start: id 1050
// gives sheet 1, index 3, while id 1046 stays on sheet 0 with index 1046.
std::u16string EmojiUtility::GetSpriteFormatString(int32_t emojiID) {
    int32_t sheet = 0;
    int32_t index = emojiID;
    if (emojiID >= spriteSheet2StartIndex) {
        sheet = 2;
        index = emojiID - spriteSheet2StartIndex;
    } else if (emojiID >= spriteSheet1StartIndex) {
        sheet = 1;
        index = emojiID - spriteSheet1StartIndex;
    }
    std::u16string tag;
    AppendAscii(tag, "<sprite=\"EmojiSpriteAsset-");
    AppendAscii(tag, std::to_string(sheet));
    AppendAscii(tag, "\" index=");
    AppendAscii(tag, std::to_string(index));
    tag.push_back(u'>');
    return tag;
}

void EmojiUtility::CleanEmoji(std::u16string& builder) {
    // Symbols made of a single unit, such as U+2764, pass through.
    std::erase_if(builder, [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

void EmojiUtility::ProcessEmoji(std::u16string_view originalText, std::u16string& emojiBuilder) {
    emojiBuilder.clear();
    // The first unit not yet copied; plain text is appended in whole stretches.
    size_t written = 0;
    size_t p = 0;
    while (p < originalText.size()) {
        std::span<const int32_t> lengths;
        bool matched = false;
        if (EmojiMap::TryGetPossibleEmojiLengths(originalText[p], lengths)) {
            for (int32_t length : lengths) {
                // p is below the size here, so the subtraction cannot wrap.
                if (length <= 0 || static_cast<size_t>(length) > originalText.size() - p) continue;
                int32_t spriteID = 0;
                if (!EmojiMap::TryGetEmojiSpriteID(originalText.substr(p, static_cast<size_t>(length)),
                                                   spriteID))
                    continue;
                emojiBuilder.append(originalText.substr(written, p - written));
                emojiBuilder.append(GetSpriteFormatString(spriteID));
                p += static_cast<size_t>(length);
                written = p;
                matched = true;
                break;
            }
        }
        if (!matched) ++p;
    }
    emojiBuilder.append(originalText.substr(written));
}

}  // namespace oudiro

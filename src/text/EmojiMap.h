#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace oudiro {

// The table from emoji sequences (one or more UTF-16 units) to sprite numbers on the emoji sprite
// sheets, with an index of the sequence lengths that start with each unit (longest first).
// The table comes with the emoji artwork and is loaded from a text file, one sequence a line: the
// sprite id, then the sequence's code points in hex ("1047 26F9 1F3FB"); "#" starts a comment.
//   EmojiMap::LoadTableFile("EmojiTable.txt");
//   int32_t id = 0;
//   if (EmojiMap::TryGetEmojiSpriteID(u"\U0001F600", id)) { ... }
class EmojiMap {
public:
    struct Entry {
        int32_t spriteID = 0;
        std::u16string sequence;
    };

    // Replaces the table. A bad row (unparsable, id not positive, a code point out of range or a
    // surrogate, a sequence or id given twice) rejects the whole table and keeps the old one.
    static bool Build(std::span<const Entry> entries);
    static bool LoadTable(std::string_view tableText);
    static bool LoadTableFile(const std::string& path);
    static void Clear();

    // The lengths stay valid until the table is replaced.
    static bool TryGetPossibleEmojiLengths(char16_t startingChar, std::span<const int32_t>& emojiLengths);
    static bool TryGetEmojiSpriteID(std::u16string_view emoji, int32_t& spriteID);
    static size_t Count();

private:
    struct SequenceHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };

    struct Tables {
        std::unordered_map<std::u16string, int32_t, SequenceHash, std::equal_to<>> emojiSpriteIDs;
        std::unordered_map<char16_t, std::vector<int32_t>> emojiKeys;
    };

    static Tables& Current();
};

}  // namespace oudiro

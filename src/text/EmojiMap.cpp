/*
 * Maps emoji, as UTF-16 sequences, to sprite ids read from a text table. A load parses every row,
 * checks the whole set and only then replaces the one shared map, so a failed load leaves the
 * earlier map in use. Lookup takes two steps: the first unit gives the possible sequence lengths,
 * longest first, and the text of such a length is then looked up for its id.
 */
#include "text/EmojiMap.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <utility>

namespace oudiro {

namespace {

std::string_view Trim(std::string_view text) {
    // Dropping "\r" lets files with Windows line ends load, since the file is read in binary mode.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits the next whitespace-separated field off the front of text.
std::string_view NextField(std::string_view& text) {
    text = Trim(text);
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    // With nothing left the field is empty, which is what ends the loop in ParseRow.
    std::string_view field = text.substr(0, end);
    text.remove_prefix(end);
    return field;
}

// A row is a decimal id followed by hexadecimal code points without a prefix: "12 1F600" gives id
// 12 and the units D83D DE00.
bool ParseRow(std::string_view line, EmojiMap::Entry& entry) {
    std::string_view idField = NextField(line);
    int32_t id = 0;
    auto [idEnd, idError] = std::from_chars(idField.data(), idField.data() + idField.size(), id);
    // The number must use up the whole field, so "12x" is refused, as are zero and negative ids.
    if (idError != std::errc() || idEnd != idField.data() + idField.size() || id <= 0) return false;
    entry.spriteID = id;
    entry.sequence.clear();
    for (std::string_view field = NextField(line); !field.empty(); field = NextField(line)) {
        uint32_t cp = 0;
        auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), cp, 16);
        if (error != std::errc() || end != field.data() + field.size()) return false;
        // Surrogate values are not characters, so pairs must be written as the one code point they
        // encode.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            entry.sequence.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            entry.sequence.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            entry.sequence.push_back(static_cast<char16_t>(cp));
        }
    }
    return !entry.sequence.empty();
}

}  // namespace

EmojiMap::Tables& EmojiMap::Current() {
    static Tables tables;
    return tables;
}

// Works on local tables and refuses an empty sequence, a repeated id or a repeated sequence before
// anything shared changes. An empty list succeeds and leaves an empty map.
bool EmojiMap::Build(std::span<const Entry> entries) {
    Tables tables;
    std::unordered_set<int32_t> ids;
    for (const Entry& entry : entries) {
        if (entry.spriteID <= 0 || entry.sequence.empty()) return false;
        if (!ids.insert(entry.spriteID).second) return false;
        if (!tables.emojiSpriteIDs.emplace(entry.sequence, entry.spriteID).second) return false;
    }
    for (const Entry& entry : entries) {
        // Lengths count UTF-16 units, each kept once. Sequences of 2, 5 and 2 units with the same
        // first unit end up as 5, 2, so a caller going in order meets the longest match first.
        std::vector<int32_t>& lengths = tables.emojiKeys[entry.sequence.front()];
        const auto length = static_cast<int32_t>(entry.sequence.size());
        if (std::find(lengths.begin(), lengths.end(), length) == lengths.end()) lengths.push_back(length);
    }
    for (auto& [unit, lengths] : tables.emojiKeys)
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
    Current() = std::move(tables);
    return true;
}

bool EmojiMap::LoadTable(std::string_view tableText) {
    std::vector<Entry> entries;
    while (!tableText.empty()) {
        const size_t newline = tableText.find('\n');
        std::string_view line = tableText.substr(0, newline);
        // The last line may lack a newline; taking the rest of the text then ends the loop.
        tableText.remove_prefix(newline == std::string_view::npos ? tableText.size() : newline + 1);
        if (const size_t comment = line.find('#'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        line = Trim(line);
        if (line.empty()) continue;
        Entry entry;
        // One bad row rejects the whole table.
        if (!ParseRow(line, entry)) return false;
        entries.push_back(std::move(entry));
    }
    return Build(entries);
}

bool EmojiMap::LoadTableFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    return LoadTable(text.str());
}

void EmojiMap::Clear() {
    Current() = Tables();
}

bool EmojiMap::TryGetPossibleEmojiLengths(char16_t startingChar, std::span<const int32_t>& emojiLengths) {
    const Tables& tables = Current();
    auto it = tables.emojiKeys.find(startingChar);
    if (it == tables.emojiKeys.end()) {
        emojiLengths = {};
        return false;
    }
    // The span points into the shared map and is valid only until the next successful load or
    // Clear.
    emojiLengths = it->second;
    return true;
}

bool EmojiMap::TryGetEmojiSpriteID(std::u16string_view emoji, int32_t& spriteID) {
    const Tables& tables = Current();
    auto it = tables.emojiSpriteIDs.find(emoji);
    // On a miss spriteID keeps the caller's value, whereas the length lookup empties its result.
    if (it == tables.emojiSpriteIDs.end()) return false;
    spriteID = it->second;
    return true;
}

size_t EmojiMap::Count() {
    return Current().emojiSpriteIDs.size();
}

}  // namespace oudiro

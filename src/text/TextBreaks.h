#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oudiro {

// Where UTF-8 text may be split, by the Unicode rules (ICU): line break opportunities (after
// spaces, between emoji and ideographs, not inside a word or a number) and grapheme clusters (a
// letter with its marks, a flag, an emoji with its modifiers and joiners). Offsets are byte
// offsets, ascending, after 0, the last one the text's size. Each thread keeps its own iterators.
//   auto breaks = TextBreaks::LineBreaks("one two");  // {4, 7}
class TextBreaks {
public:
    static std::vector<std::size_t> LineBreaks(std::string_view utf8);
    static std::vector<std::size_t> ClusterBreaks(std::string_view utf8);
    // One line of a right-to-left field as it is drawn from the left: the code points in reverse
    // order, as the bidirectional processor's form for such a field expects (it writes emoji
    // sequences and other runs reversed), except that a combining mark stays after the letter it
    // marks.
    static std::string ReverseLine(std::string_view utf8);
};

}  // namespace oudiro

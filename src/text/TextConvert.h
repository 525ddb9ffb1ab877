#pragma once

#include <string>
#include <string_view>

namespace oudiro {

// UTF-8 <-> UTF-16 at the border between the rest of the system (UTF-8 std::string) and the text
// routines (UTF-16 units). Malformed input never fails: bad bytes and unpaired surrogates become
// U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace oudiro

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace oudiro::test {

// Readable form of UTF-16 text for failure messages: ASCII as is, other units as <XXXX>.
inline std::string Show(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "<%04X>", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

}  // namespace oudiro::test

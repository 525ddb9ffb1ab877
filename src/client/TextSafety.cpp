/*
 * Breaks up tags in outside text and checks a link's prefix without regard to letter case.
 */
#include "client/TextSafety.h"

#include <cctype>

namespace oudiro {

std::string NeutraliseTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // "<b>" becomes "<", U+200B, "b>".
        if (c == '<') out += "\xE2\x80\x8B";  // U+200B
    }
    return out;
}

bool IsWebLink(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace oudiro

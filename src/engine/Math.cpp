/*
 * Converts colours between text, float components and packed 32-bit values. Parsing maps hex
 * digits to bytes and then to floats from 0 to 1, while packing clamps and rounds the floats back
 * to bytes.
 */
#include "engine/Math.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace oudiro {

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Clamping first keeps the result within 0 to 255, so it cannot spill into a neighbouring byte
// when shifted. 0.5 becomes 127.5 and rounds to 128.
std::uint32_t Byte(float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    static const std::array<std::pair<std::string_view, Color>, 13> names{{
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
    }};
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        // Names match exactly, case included: "Red" is not found.
        for (const auto& [n, c] : names)
            if (n == text) return c;
        return std::nullopt;
    }
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8 && text.size() != 3 && text.size() != 4) return std::nullopt;
    // Alpha stays 1 when the text has only three or six digits.
    std::array<float, 4> v{1, 1, 1, 1};
    const bool shortForm = text.size() <= 4;
    const std::size_t n = shortForm ? text.size() : text.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        int x;
        if (shortForm) {
            const int h = Hex(text[i]);
            // Multiplying by 17 doubles the digit: "8" gives 136, the same as "88".
            x = h < 0 ? -1 : h * 17;
        } else {
            const int hi = Hex(text[2 * i]), lo = Hex(text[2 * i + 1]);
            x = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
        }
        if (x < 0) return std::nullopt;
        v[i] = static_cast<float>(x) / 255.0f;
    }
    return Color{v[0], v[1], v[2], v[3]};
}

// Red takes the highest byte and alpha the lowest, so opaque red is 0xFF0000FF.
std::uint32_t Color::ToRgba32() const {
    return (Byte(r) << 24) | (Byte(g) << 16) | (Byte(b) << 8) | Byte(a);
}

}  // namespace oudiro

/*
 * Supplies shared picture, text and address handling for platforms. Texture loading here reads
 * only enough of a file to learn its size and decodes no pixels, and text is measured by counting
 * characters rather than from font data. OpenUrl filters an address first and then hands it to the
 * platform's own OpenCheckedUrl.
 */
#include "engine/IPlatform.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {

std::optional<Texture> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // These 24 bytes span the signature (8), the first chunk's length and type (4 each), then
    // width and height (4 each). A shorter file fails the read.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return std::nullopt;
    // PNG stores numbers high byte first: 00 00 01 00 gives 256. With the top bit set the result
    // is negative and is refused below.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    const int w = be(16), hgt = be(20);
    if (w <= 0 || hgt <= 0) return std::nullopt;
    return Texture{path, w, hgt, 0};
}

std::optional<Texture> SvgSize(const std::string& path) {
    std::ifstream in(path);
    std::string head(4096, '\0');
    // A file shorter than the buffer makes read fail, yet its bytes are kept; gcount gives the
    // real length. A tag starting beyond 4096 bytes is not found.
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto svg = head.find("<svg");
    if (svg == std::string::npos) return std::nullopt;
    const auto end = head.find('>', svg);
    const std::string tag = head.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
    // The leading \s keeps stroke-width from passing as width. The captured number stops before a
    // unit, so "12.5px" yields 12 after the cast.
    static const std::regex width(R"(\swidth\s*=\s*["']([0-9.]+))"),
        height(R"(\sheight\s*=\s*["']([0-9.]+))"),
        viewBox(R"(viewBox\s*=\s*["'][-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))");
    std::smatch m;
    int w = 0, h = 0;
    if (std::regex_search(tag, m, width)) w = static_cast<int>(std::stof(m[1]));
    if (std::regex_search(tag, m, height)) h = static_cast<int>(std::stof(m[1]));
    // One missing side is enough to take both from the viewBox: "0 0 24 16" gives 24 by 16.
    if ((w <= 0 || h <= 0) && std::regex_search(tag, m, viewBox)) {
        w = static_cast<int>(std::stof(m[1]));
        h = static_cast<int>(std::stof(m[2]));
    }
    if (w <= 0 || h <= 0) return std::nullopt;
    return Texture{path, w, h, 0};
}

}  // namespace

std::optional<Texture> IPlatform::LoadTexture(const std::string& path) {
    if (path.ends_with(".svg")) return SvgSize(path);
    return PngSize(path);
}

Vector2 IPlatform::MeasureText(const Font*, const std::string& utf8, float fontSize) {
    std::size_t chars = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once. "abc" at
    // size 20 measures 30 by 24.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++chars;
    return {static_cast<float>(chars) * fontSize * 0.5f, fontSize * 1.2f};
}

Vector2 IPlatform::MeasureRun(const std::string&, const std::string& utf8, float fontSize, bool, bool) {
    return MeasureText(nullptr, utf8, fontSize);
}

bool IPlatform::IsOpenableUrl(const std::string& url) {
    if (url.size() > 4096) return false;
    // No spaces or control characters: the address goes to another program whole.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://") || starts("mailto:");
}

bool IPlatform::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        EngineLog::Warning("Refused to open an address that is not http, https or mailto");
        return false;
    }
    return OpenCheckedUrl(url);
}

}  // namespace oudiro

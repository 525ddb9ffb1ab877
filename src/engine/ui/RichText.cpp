/*
 * Turns tagged text into styled runs in one pass from left to right. Plain characters gather in a
 * pending buffer, which is flushed as a run with the style in force whenever a valid tag arrives.
 * Bold and italic are flags, while colours and sizes are stacks, so a closing tag brings back the
 * enclosing value. Anything that fails to parse as a tag stays in the text.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace oudiro {

namespace {

struct Style {
    bool bold = false;
    bool italic = false;
    std::vector<Color> colors;
    std::vector<float> sizes;
};

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole string must be a number: "12" gives 12, while "12px" and an empty string give nothing.
// ReadSprite relies on this to tell an index from an asset name.
std::optional<int> ToInt(std::string_view v) {
    int out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc{} || p != v.data() + v.size()) return std::nullopt;
    return out;
}

std::optional<float> ToFloat(std::string_view v) {
    float out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc{} || p != v.data() + v.size()) return std::nullopt;
    return out;
}

// Reads `key=value` attributes of a sprite tag body (after "sprite").
bool ReadSprite(std::string_view body, TextRun& run) {
    // Values end at the first space, quoted or not. For the body ="Icons" index=2 the first part
    // sets the asset to Icons and the loop then sets the index to 2. A false result makes the
    // caller drop the run and keep the tag as text.
    run.isSprite = true;
    if (!body.empty() && body.front() == '=') {
        const auto sp = body.find(' ');
        const std::string_view first = Unquote(body.substr(1, sp == std::string_view::npos ? sp : sp - 1));
        if (auto n = ToInt(first))
            run.spriteIndex = *n;
        else
            run.spriteAsset = std::string(first);
        body = sp == std::string_view::npos ? std::string_view{} : body.substr(sp);
    }
    while (!body.empty()) {
        while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
        if (body.empty()) break;
        const auto eq = body.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view key = body.substr(0, eq);
        body.remove_prefix(eq + 1);
        const auto sp = body.find(' ');
        const std::string_view value = Unquote(body.substr(0, sp));
        body = sp == std::string_view::npos ? std::string_view{} : body.substr(sp);
        if (key == "name") {
            run.spriteName = std::string(value);
        } else if (key == "index") {
            auto n = ToInt(value);
            if (!n) return false;
            run.spriteIndex = *n;
        } else if (key != "tint" && key != "color") {
            return false;
        }
    }
    // A sprite needs an index of zero or more, a name or an asset; a bare sprite tag has none of
    // them and stays text.
    return run.spriteIndex >= 0 || !run.spriteName.empty() || !run.spriteAsset.empty();
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    Style style;
    std::string pending;
    // Must run before a style change, so that text already gathered keeps the old style. Empty
    // text makes no run, so adjacent tags leave no blank runs behind.
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun r;
        r.text = std::move(pending);
        r.bold = style.bold;
        r.italic = style.italic;
        if (!style.colors.empty()) {
            r.hasColor = true;
            r.color = style.colors.back();
        }
        if (!style.sizes.empty()) r.size = style.sizes.back();
        runs.push_back(std::move(r));
        // A moved-from string has an unspecified value, so it is cleared before more text is
        // added.
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            pending += text[i++];
            continue;
        }
        const auto close = text.find('>', i);
        if (close == std::string_view::npos) {
            pending.append(text.substr(i));
            break;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
            flush();
            const bool on = tag[0] != '/';
            (tag.back() == 'b' ? style.bold : style.italic) = on;
        } else if (tag.starts_with("color=")) {
            // The value is parsed before the flush, so a bad colour does not split the surrounding
            // text into two runs.
            if (auto c = Color::Parse(Unquote(tag.substr(6)))) {
                flush();
                style.colors.push_back(*c);
            } else {
                known = false;
            }
        } else if (tag == "/color" && !style.colors.empty()) {
            flush();
            style.colors.pop_back();
        } else if (tag.starts_with("size=")) {
            if (auto s = ToFloat(Unquote(tag.substr(5)))) {
                flush();
                style.sizes.push_back(*s);
            } else {
                known = false;
            }
        } else if (tag == "/size" && !style.sizes.empty()) {
            flush();
            style.sizes.pop_back();
        } else if (tag.starts_with("sprite")) {
            TextRun run;
            if (ReadSprite(tag.substr(6), run)) {
                flush();
                runs.push_back(std::move(run));
            } else {
                known = false;
            }
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
        } else {
            // Just the bracket becomes text and scanning resumes right after it, so a real tag
            // further on is still found: in "a < b <b>x" the first bracket is literal and x is
            // bold.
            pending += '<';
            ++i;
        }
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text))
        if (!r.isSprite) out += r.text;
    return out;
}

}  // namespace oudiro

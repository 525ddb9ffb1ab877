/*
 * Turns one text command into placed lines of pieces, in two phases. LayOut first cuts the runs at
 * line feeds, then feeds them to the open last line, where text and sprites break into new lines
 * once the limit is passed. Finish then trims, reverses where needed, and places every line.
 * Nothing has a position before Finish, because trimming changes widths and alignment needs the
 * finished width of a line and the total height.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/IPlatform.h"
#include "text/TextBreaks.h"

namespace oudiro {

std::string TextLayoutLine::VisualText() const {
    std::string out;
    for (const TextLayoutPiece& p : pieces)
        if (!p.isSprite) out += p.text;
    return out;
}

namespace {

struct Item {
    std::size_t run = 0;
    // A view into the command's own run text, so the command must outlive the Builder.
    std::string_view text;
    bool isSprite = false;
};

class Builder {
public:
    Builder(const DrawCommand& c, IPlatform& platform) : c(c), platform(platform) {
        // A rectangle with no width turns wrapping off, since otherwise every word would count as
        // too wide.
        wrap = c.wrap && c.rect.width > 0;
        limit = c.rect.width;
        // One line is open from the start: Emit, LineWidth and AddSprite use lines.back(), which
        // needs a line to exist.
        lines.emplace_back();
    }

    void LayOut() {
        std::vector<std::vector<Item>> logical(1);
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const TextRun& run = c.runs[i];
            if (run.isSprite) {
                logical.back().push_back({i, {}, true});
                continue;
            }
            std::string_view rest = run.text;
            while (true) {
                const std::size_t nl = rest.find('\n');
                // With no line feed left, nl is npos and substr takes the whole rest. "a\n\nb"
                // gives three items, the middle one empty, which later becomes a line without
                // pieces.
                logical.back().push_back({i, rest.substr(0, nl), false});
                if (nl == std::string_view::npos) break;
                logical.emplace_back();
                rest.remove_prefix(nl + 1);
            }
        }
        for (std::size_t l = 0; l < logical.size(); ++l) {
            // The first logical line uses the line the constructor opened, so only later ones open
            // their own.
            if (l > 0) NewLine();
            for (const Item& item : logical[l]) item.isSprite ? AddSprite(item) : Words(item);
        }
        Finish();
    }

    TextLayout result;

private:
    int SizeOf(const TextRun& run) const {
        // A run's own size is scaled, while the fallback font size is taken as it stands: size 20
        // at scale 1.5 gives 30 pixels.
        return static_cast<int>(std::lround(run.size > 0 ? run.size * c.scale : c.fontSize));
    }
    Vector2 Measure(const TextRun& run, std::string_view text) const {
        return platform.MeasureRun(c.font, std::string(text), static_cast<float>(SizeOf(run)), run.bold,
                                   run.italic);
    }
    float LineWidth() const {
        float w = 0;
        for (const TextLayoutPiece& p : lines.back()) w += p.width;
        return w;
    }
    void NewLine() { lines.emplace_back(); }
    void Emit(std::size_t run, std::string text) {
        // Empty text adds no piece, so callers may pass a segment that is still empty.
        if (text.empty()) return;
        const Vector2 size = Measure(c.runs[run], text);
        lines.back().push_back(
            {run, std::move(text), nullptr, false, SizeOf(c.runs[run]), 0, size.x, size.y});
    }

    void AddSprite(const Item& item) {
        const int size = SizeOf(c.runs[item.run]);
        const Sprite* sprite = item.run < c.runSprites.size() ? c.runSprites[item.run] : nullptr;
        float w = static_cast<float>(size);
        // The height is fixed to the run's size and the width keeps the proportions: a 64 by 32
        // sprite at size 30 is 60 wide. Without a usable sprite the piece is square.
        if (sprite && sprite->rect.height > 0)
            w = std::round(static_cast<float>(size) * sprite->rect.width / sprite->rect.height);
        const float used = LineWidth();
        // A sprite wider than the limit stays on an empty line, as moving it on would only leave a
        // blank line behind.
        if (wrap && used > 0 && used + w > limit) NewLine();
        // An unknown sprite keeps its room empty.
        lines.back().push_back({item.run, {}, sprite, true, size, 0, w, static_cast<float>(size)});
    }

    void Words(const Item& item) {
        const TextRun& run = c.runs[item.run];
        if (!wrap) {
            Emit(item.run, std::string(item.text));
            return;
        }
        std::string segment;
        std::size_t at = 0;
        // Each value is the end of a chunk. The pending chunks gather in one segment, so text of
        // one run on one line becomes one piece.
        for (std::size_t end : TextBreaks::LineBreaks(item.text)) {
            const std::string_view chunk = item.text.substr(at, end - at);
            at = end;
            const float used = LineWidth();
            const std::string candidate = segment + std::string(chunk);
            // Closing spaces do not count against the limit. With a limit of 100, a segment of 60
            // and a trimmed candidate of 110, the segment is emitted and the chunk starts the next
            // line. On an empty line with no segment there is nothing to close, so no blank line
            // appears.
            if (used + Measure(run, TrimEnd(candidate)).x > limit && (used > 0 || !segment.empty())) {
                Emit(item.run, std::move(segment));
                segment.clear();
                NewLine();
            }
            // The width is read again because the step above may have opened a new line. The
            // unfinished tail of a split word becomes the segment, so the following words can join
            // it.
            if (LineWidth() == 0 && segment.empty() && Measure(run, TrimEnd(chunk)).x > limit) {
                segment = SplitLongWord(item.run, chunk);
                continue;
            }
            segment += chunk;
        }
        Emit(item.run, std::move(segment));
    }

    // Fills whole lines with the clusters of a word wider than a line; returns what is left.
    std::string SplitLongWord(std::size_t run, std::string_view word) {
        std::string line;
        std::size_t at = 0;
        for (std::size_t end : TextBreaks::ClusterBreaks(word)) {
            const std::string_view cluster = word.substr(at, end - at);
            at = end;
            // A line takes at least one cluster even if that is wider than the limit, so the split
            // always moves forward.
            if (!line.empty() && Measure(c.runs[run], line + std::string(cluster)).x > limit) {
                Emit(run, std::move(line));
                line.clear();
                NewLine();
            }
            line += cluster;
        }
        return line;
    }

    static std::string_view TrimEnd(std::string_view s) {
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    }

    void Finish() {
        float total = 0;
        for (auto& pieces : lines) {
            // A line's closing spaces take no room (when wrapping, where they come from a break).
            if (wrap)
                while (!pieces.empty() && !pieces.back().isSprite) {
                    TextLayoutPiece& last = pieces.back();
                    const std::string_view trimmed = TrimEnd(last.text);
                    if (trimmed.size() == last.text.size()) break;
                    if (trimmed.empty()) {
                        // A piece of nothing but spaces goes entirely, and the loop looks at the
                        // one before it, so closing spaces spread over several runs all disappear.
                        pieces.pop_back();
                        continue;
                    }
                    last.text = std::string(trimmed);
                    last.width = Measure(c.runs[last.run], last.text).x;
                    break;
                }
            if (c.rightToLeft) {
                // Reversal comes after trimming, which looks for the closing spaces at the end in
                // stored order, and before x is assigned, which runs left to right.
                std::reverse(pieces.begin(), pieces.end());
                for (TextLayoutPiece& p : pieces)
                    if (!p.isSprite) p.text = TextBreaks::ReverseLine(p.text);
            }
            TextLayoutLine line;
            // The font size is the least height, so a line without pieces still takes room.
            line.height = std::round(c.fontSize);
            for (TextLayoutPiece& p : pieces) {
                p.x = line.width;
                line.width += p.width;
                line.height = std::max(line.height, p.height);
            }
            line.pieces = std::move(pieces);
            line.top = total;
            total += line.height;
            result.lines.push_back(std::move(line));
        }
        // The alignment counts row by row in threes: value 5 is column 2, row 1, which means right
        // and middle.
        const int column = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
        // The shift is negative when the text is taller than the rectangle: 140 in 100, centred,
        // starts at -20 and sticks out equally at both ends.
        const float shift = row == 0 ? 0 : row == 1 ? (c.rect.height - total) / 2 : c.rect.height - total;
        for (TextLayoutLine& line : result.lines) {
            line.top += shift;
            line.x = column == 0   ? 0
                     : column == 1 ? (c.rect.width - line.width) / 2
                                   : c.rect.width - line.width;
        }
        result.height = total;
    }

    const DrawCommand& c;
    IPlatform& platform;
    bool wrap = false;
    float limit = 0;
    std::vector<std::vector<TextLayoutPiece>> lines;
};

}  // namespace

TextLayout LayOutText(const DrawCommand& command, IPlatform& platform) {
    Builder b(command, platform);
    b.LayOut();
    // The result is a member of a local object, so a plain return would copy it.
    return std::move(b.result);
}

}  // namespace oudiro

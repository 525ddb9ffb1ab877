// Writes the game's pictures into a folder: as SVG the card sheet and its atlas, the table felt,
// avatars with their mouth shapes, icons and buttons; as PNG (Cards.cpp, TableArt.cpp) the card
// faces of two designs, the backs and the art round the table. Everything is drawn from fixed numbers,
// so two runs give the same bytes and nothing is downloaded.
//
//   art-gen <output-folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Art.h"
#include "Raster.h"

namespace fs = std::filesystem;

namespace {

// The sheet cells, the atlas rectangles and the rotation centre of a card follow from these sizes,
// but many coordinates in CardFace and CardBack are plain literals fitted to 200 x 280, so a new
// size means reworking those as well.
constexpr int CardWidth = 200;
constexpr int CardHeight = 280;
constexpr int SheetColumns = 13;

std::string Num(double v) {
    char buf[32];
    // The fixed two decimals guarantee a point in the text, so the trimming below stops there and
    // never eats the zeros of a whole number: "100.00" becomes "100." and then "100".
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0"; it is folded into
    // plain zero.
    return s == "-0" ? "0" : s;
}

// Opens the root element with a viewBox equal to the pixel size, so one drawing unit is one pixel.
// The element stays open: each caller appends its shapes and then the closing svg tag.
std::string SvgOpen(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">\n";
}

// Creates the parent folder first, so callers can name paths such as table/felt.svg without
// preparing the subfolder. An existing file is replaced.
bool Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends as they are on Windows too, where text mode would turn each
    // newline into two bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Stroke glyphs on a 4 x 6 grid (y down): renderers without text support still draw them.
std::vector<std::vector<std::pair<int, int>>> Glyph(char c) {
    switch (c) {
        case 'A':
            return {{{0, 6}, {2, 0}, {4, 6}}, {{1, 4}, {3, 4}}};
        case 'K':
            return {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3}, {4, 6}}};
        case 'Q':
            // The tail of the Q runs to y = 7, one unit below the grid, so this glyph needs a
            // little more room underneath than the others.
            return {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}, {{2, 4}, {4, 7}}};
        case 'J':
            return {{{1, 0}, {4, 0}}, {{3, 0}, {3, 6}, {0, 6}, {0, 4}}};
        case '1':
            return {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}};
        case '2':
            return {{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 6}, {4, 6}}};
        case '3':
            return {{{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {{0, 3}, {4, 3}}};
        case '4':
            return {{{0, 0}, {0, 3}, {4, 3}}, {{4, 0}, {4, 6}}};
        case '5':
            return {{{4, 0}, {0, 0}, {0, 3}, {4, 3}, {4, 6}, {0, 6}}};
        case '6':
            return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}, {4, 3}, {0, 3}}};
        case '7':
            return {{{0, 0}, {4, 0}, {2, 6}}};
        case '8':
            return {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}, {{0, 3}, {4, 3}}};
        case '9':
            return {{{4, 3}, {0, 3}, {0, 0}, {4, 0}, {4, 6}, {0, 6}}};
        case '0':
            return {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}};
        // An unknown character has no strokes; Text draws nothing for it but still advances,
        // leaving a gap one character wide.
        default:
            return {};
    }
}

// Draws a string as polylines, with (x, y) as the top left corner of the first glyph and `cell` as
// the size of one grid unit. The round caps reach 0.45 of a cell beyond the grid points.
std::string Text(const std::string& s, double x, double y, double cell, const std::string& colour) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
        for (const auto& line : Glyph(s[i])) {
            out += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + Num(cell * 0.9) +
                   "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
            // Each character advances 6 units: 4 for the glyph and 2 for the gap. With x = 14 and
            // cell = 5, the "0" of "10" starts at 14 + 6 * 5 = 44 and ends at 64.
            for (const auto& [gx, gy] : line)
                out += Num(x + (gx + i * 6.0) * cell) + "," + Num(y + gy * cell) + " ";
            // The last point left a trailing space, which is overwritten by the quote that closes
            // the attribute. This relies on every stroke having at least one point.
            out.back() = '"';
            out += "/>\n";
        }
    return out;
}

// A suit symbol in a unit box centred on (0, 0), scaled to `size` at (x, y).
std::string Suit(int suit, double x, double y, double size, const std::string& colour) {
    std::string shape;
    switch (suit) {
        case 0:  // spades
            shape =
                "<path d=\"M0,-0.5 C0.25,-0.25 0.5,-0.05 0.5,0.15 C0.5,0.35 0.2,0.4 0.05,0.25 L0.15,0.5 "
                "L-0.15,0.5 L-0.05,0.25 C-0.2,0.4 -0.5,0.35 -0.5,0.15 C-0.5,-0.05 -0.25,-0.25 0,-0.5 Z\"/>";
            break;
        case 1:  // hearts
            shape =
                "<path d=\"M0,0.45 C-0.3,0.2 -0.5,0 -0.5,-0.2 C-0.5,-0.45 -0.1,-0.5 0,-0.25 "
                "C0.1,-0.5 0.5,-0.45 0.5,-0.2 C0.5,0 0.3,0.2 0,0.45 Z\"/>";
            break;
        case 2:  // diamonds
            shape = "<path d=\"M0,-0.5 L0.38,0 L0,0.5 L-0.38,0 Z\"/>";
            break;
        // Any index other than 0, 1 or 2 ends up here, so a suit out of range still yields a
        // drawing.
        default:  // clubs
            shape =
                "<circle cx=\"0\" cy=\"-0.22\" r=\"0.22\"/><circle cx=\"-0.24\" cy=\"0.12\" r=\"0.22\"/>"
                "<circle cx=\"0.24\" cy=\"0.12\" r=\"0.22\"/><path d=\"M-0.06,0.1 L0.06,0.1 L0.15,0.5 "
                "L-0.15,0.5 Z\"/>";
            break;
    }
    // The shape is scaled first and moved afterwards, so x and y stay in the units of the caller.
    // The paths carry no fill of their own and inherit the colour from the group.
    return "<g fill=\"" + colour + "\" transform=\"translate(" + Num(x) + "," + Num(y) + ") scale(" +
           Num(size) + ")\">" + shape + "</g>\n";
}

// The order must match the cases in Suit and the colour test in CardFace, since one index serves
// all three.
const char* SuitNames[4] = {"spades", "hearts", "diamonds", "clubs"};
// RankNames goes into the atlas keys and RankMarks onto the cards, both by the same index. Indexes
// 9 to 11 are the court cards, which CardFace tests by number. Each character used in RankMarks
// needs a case in Glyph.
const char* RankNames[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "ace"};
const char* RankMarks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

// Places one card on the sheet: `inner` is drawn in card coordinates and the group moves it to (x,
// y). The border is inset by 2 and its stroke reaches 1.5 outwards, so it ends half a unit inside
// the cell and doesn't touch the neighbouring card.
std::string CardBody(double x, double y, const std::string& inner) {
    return "<g transform=\"translate(" + Num(x) + "," + Num(y) + ")\">\n<rect x=\"2\" y=\"2\" width=\"" +
           std::to_string(CardWidth - 4) + "\" height=\"" + std::to_string(CardHeight - 4) +
           "\" rx=\"14\" fill=\"#fdfcf7\" stroke=\"#6b6b6b\" stroke-width=\"3\"/>\n" + inner + "</g>\n";
}

// Builds the content of a face in card coordinates; CardBody adds the background and the position.
// The suit must be 0 to 3 and the rank 0 to 12, as the rank indexes RankMarks unchecked.
std::string CardFace(int suit, int rank) {
    const std::string colour = (suit == 1 || suit == 2) ? "#c8102e" : "#1a1a1a";
    std::string s = Text(RankMarks[rank], 14, 14, 5, colour);
    s += Suit(suit, 26, 72, 28, colour);
    // Court cards get a smaller symbol, 60 instead of 90, to leave room for the frame and the
    // letter. Centred at y = 150, it ends at about 180, where that letter begins.
    s += Suit(suit, CardWidth / 2.0, CardHeight / 2.0 + 10, rank >= 9 && rank <= 11 ? 60 : 90, colour);
    if (rank >= 9 && rank <= 11) {
        s += "<rect x=\"40\" y=\"40\" width=\"120\" height=\"200\" rx=\"8\" fill=\"none\" stroke=\"" +
             colour + "\" stroke-width=\"3\"/>\n";
        // A glyph is 4 * 5 = 20 wide, so starting 10 left of the middle centres it. This works
        // because each court mark is a single letter.
        s += Text(RankMarks[rank], CardWidth / 2.0 - 10, 180, 5, colour);
    }
    // The corner mark and its small suit are drawn again, turned by 180 degrees about the card
    // centre, so the card reads the same from either end: the point (14, 14) lands on (186, 266).
    s += "<g transform=\"rotate(180 " + Num(CardWidth / 2.0) + " " + Num(CardHeight / 2.0) + ")\">\n" +
         Text(RankMarks[rank], 14, 14, 5, colour) + Suit(suit, 26, 72, 28, colour) + "</g>\n";
    return s;
}

std::string CardBack() {
    std::string s = "<rect x=\"14\" y=\"14\" width=\"172\" height=\"252\" rx=\"8\" fill=\"#1d3f8a\"/>\n";
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 8; ++col) {
            // Odd rows shift by 11, half the column spacing of 22, which staggers the diamonds.
            const double cx = 24 + col * 22 + (row % 2) * 11, cy = 26 + row * 22;
            // The eighth diamond of an odd row would sit at 24 + 154 + 11 = 189 and cross the
            // panel edge at 186, so odd rows hold seven. The last one of an even row, at 178,
            // still fits.
            if (cx > 180) continue;
            s += "<path fill=\"#3b64c4\" d=\"M" + Num(cx) + "," + Num(cy - 8) + " L" + Num(cx + 6) + "," +
                 Num(cy) + " L" + Num(cx) + "," + Num(cy + 8) + " L" + Num(cx - 6) + "," + Num(cy) +
                 " Z\"/>\n";
        }
    return s;
}

bool WriteCards(const fs::path& out) {
    // One row for each of the four suits and a fifth for the back.
    const int rows = 5;
    std::string svg = SvgOpen(CardWidth * SheetColumns, CardHeight * rows);
    std::string atlas = "{\n  \"texture\": \"cards.svg\",\n  \"sprites\": {\n";
    // Adds one atlas line with the pixel rectangle as x, y, width, height. Suit 1 and rank 10 give
    // "hearts_queen": [2000, 280, 200, 280]. JSON allows no comma after the final entry, hence
    // `last`.
    auto entry = [&](const std::string& name, int col, int row, bool last) {
        atlas += "    \"" + name + "\": [" + std::to_string(col * CardWidth) + ", " +
                 std::to_string(row * CardHeight) + ", " + std::to_string(CardWidth) + ", " +
                 std::to_string(CardHeight) + "]" + (last ? "\n" : ",\n");
    };
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank) {
            // The column is the rank and the row is the suit, here and in the atlas entry below;
            // both must change together or the names would point at the wrong cards.
            svg += CardBody(rank * CardWidth, suit * CardHeight, CardFace(suit, rank));
            entry(std::string(SuitNames[suit]) + "_" + RankNames[rank], rank, suit, false);
        }
    svg += CardBody(0, 4 * CardHeight, CardBack());
    // This must remain the final entry, because it is the one written without a comma.
    entry("back", 0, 4, true);
    atlas += "  }\n}\n";
    return Write(out / "cards.svg", svg + "</svg>\n") && Write(out / "cards.atlas.json", atlas);
}

bool WriteFelt(const fs::path& out) {
    std::string s = SvgOpen(1024, 768);
    s += "<defs><radialGradient id=\"felt\" cx=\"50%\" cy=\"50%\" r=\"70%\">"
         "<stop offset=\"0\" stop-color=\"#2f8a4c\"/><stop offset=\"1\" stop-color=\"#124d27\"/>"
         "</radialGradient></defs>\n<rect width=\"1024\" height=\"768\" fill=\"url(#felt)\"/>\n";
    // A fixed sparse weave, from a small linear congruential sequence.
    unsigned state = 29;
    for (int i = 0; i < 400; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is fixed. With a 32-bit
        // unsigned the first step from 29 gives 1937183378, and the line below turns that into x =
        // 786.
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped before the remainder is taken.
        const int x = static_cast<int>((state >> 8) % 1024);
        state = state * 1103515245u + 12345u;
        const int y = static_cast<int>((state >> 8) % 768);
        s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\" width=\"3\" height=\"1\" fill=\"#ffffff\" fill-opacity=\"0.05\"/>\n";
    }
    // SVG paints in document order, so the ring goes last to lie over the gradient and the weave.
    s += "<ellipse cx=\"512\" cy=\"384\" rx=\"420\" ry=\"300\" fill=\"none\" stroke=\"#e6c65c\" "
         "stroke-opacity=\"0.35\" stroke-width=\"6\"/>\n";
    return Write(out / "table" / "felt.svg", s + "</svg>\n");
}

bool WriteAvatars(const fs::path& out) {
    struct Look {
        const char* skin;
        const char* hair;
        const char* shirt;
    };
    const Look looks[4] = {{"#e8b98f", "#3b2414", "#2a5db0"},
                           {"#c68a5c", "#121212", "#b02a3a"},
                           {"#f1cfa8", "#9c5a22", "#2e8b57"},
                           {"#8d5a3b", "#2b2b2b", "#7a3db0"}};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        const Look& l = looks[i];
        std::string s = SvgOpen(256, 256);
        // The hair starts and ends at x = 58 and 198, exactly the width of the head ellipse. Its
        // upper control points drop by 6 per avatar, from y = 20 to 38, so the hairline outline
        // differs as well as the colours. The hair follows the head in the text to cover its top.
        s += std::string("<circle cx=\"128\" cy=\"128\" r=\"124\" fill=\"#dfe6ee\"/>\n") + "<path fill=\"" +
             l.shirt + "\" d=\"M28,256 C40,190 216,190 228,256 Z\"/>\n" +
             "<ellipse cx=\"128\" cy=\"118\" rx=\"70\" ry=\"82\" fill=\"" + l.skin + "\"/>\n" +
             "<path fill=\"" + l.hair + "\" d=\"M58,110 C58," + std::to_string(20 + i * 6) + " 198," +
             std::to_string(20 + i * 6) + " 198,110 C180,70 76,70 58,110 Z\"/>\n" +
             "<circle cx=\"102\" cy=\"116\" r=\"8\" fill=\"#1b1b1b\"/><circle cx=\"154\" cy=\"116\" r=\"8\" "
             "fill=\"#1b1b1b\"/>\n";
        // After one failed write `ok` stays false and the remaining files are skipped.
        ok = ok && Write(out / "avatars" / ("face_" + std::to_string(i + 1) + ".svg"), s + "</svg>\n");
    }
    // Mouth shapes, from closed to wide open, drawn over the face at its mouth.
    const char* mouths[4] = {"rest", "small", "medium", "large"};
    for (int m = 0; m < 4; ++m) {
        std::string s = SvgOpen(64, 40);
        if (m == 0)
            s += "<path d=\"M12,20 Q32,28 52,20\" fill=\"none\" stroke=\"#7a2e2e\" stroke-width=\"4\" "
                 "stroke-linecap=\"round\"/>\n";
        else
            s += "<ellipse cx=\"32\" cy=\"20\" rx=\"" + std::to_string(10 + m * 5) + "\" ry=\"" +
                 std::to_string(3 + m * 5) + "\" fill=\"#5a1a1a\" stroke=\"#7a2e2e\" stroke-width=\"3\"/>\n";
        ok = ok && Write(out / "avatars" / ("mouth_" + std::string(mouths[m]) + ".svg"), s + "</svg>\n");
    }
    return ok;
}

bool WriteIcons(const fs::path& out) {
    const std::string stroke =
        "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"6\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\"";
    std::string gear = "<circle cx=\"32\" cy=\"32\" r=\"10\" " + stroke + "/>\n";
    // Eight teeth, 45 degrees apart, each the same rectangle turned about the centre. A tooth
    // spans radius 16 to 28 and the rim drawn afterwards spans 16 to 22, so they join without a
    // gap.
    for (int i = 0; i < 8; ++i)
        gear += "<rect x=\"28\" y=\"4\" width=\"8\" height=\"12\" fill=\"#ffffff\" transform=\"rotate(" +
                std::to_string(i * 45) + " 32 32)\"/>\n";
    gear += "<circle cx=\"32\" cy=\"32\" r=\"19\" " + stroke + "/>\n";
    // The first member becomes the file name and the second the body. The gear text is copied in
    // here, so it has to be complete by now.
    const std::pair<const char*, std::string> icons[] = {
        {"settings", gear},
        {"back", "<polyline points=\"40,12 20,32 40,52\" " + stroke + "/>\n"},
        {"close", "<path d=\"M16,16 L48,48 M48,16 L16,48\" " + stroke + "/>\n"},
        {"menu", "<path d=\"M12,18 L52,18 M12,32 L52,32 M12,46 L52,46\" " + stroke + "/>\n"},
        {"chat", "<path d=\"M10,12 L54,12 L54,42 L28,42 L16,54 L18,42 L10,42 Z\" " + stroke + "/>\n"},
        {"sound",
         "<path d=\"M10,24 L20,24 L32,12 L32,52 L20,40 L10,40 Z\" fill=\"#ffffff\"/>\n"
         "<path d=\"M40,22 Q48,32 40,42 M46,16 Q58,32 46,48\" " +
             stroke + "/>\n"},
        {"mute",
         "<path d=\"M10,24 L20,24 L32,12 L32,52 L20,40 L10,40 Z\" fill=\"#ffffff\"/>\n"
         "<path d=\"M40,24 L54,40 M54,24 L40,40\" " +
             stroke + "/>\n"},
    };
    bool ok = true;
    for (const auto& [name, body] : icons)
        ok = ok && Write(out / "icons" / (std::string(name) + ".svg"), SvgOpen(64, 64) + body + "</svg>\n");
    const std::pair<const char*, const char*> buttons[] = {
        {"primary", "#2e9a4f"}, {"secondary", "#3a5fa8"}, {"danger", "#b8323a"}, {"disabled", "#7d7d7d"}};
    for (const auto& [name, colour] : buttons) {
        // The dark rectangle sits lower than the coloured one, ending at y = 70 instead of 66, and
        // shows as a shadow along the bottom edge. The picture holds no label.
        std::string s = SvgOpen(240, 72);
        s += std::string(
                 "<rect x=\"2\" y=\"4\" width=\"236\" height=\"66\" rx=\"20\" fill=\"#000000\" "
                 "fill-opacity=\"0.25\"/>\n<rect x=\"2\" y=\"2\" width=\"236\" height=\"64\" rx=\"20\" "
                 "fill=\"") +
             colour + "\" stroke=\"#ffffff\" stroke-opacity=\"0.6\" stroke-width=\"3\"/>\n";
        ok = ok && Write(out / "buttons" / (std::string(name) + ".svg"), s + "</svg>\n");
    }
    return ok;
}

}  // namespace

// Returns 0 on success, 2 for a wrong argument count and 1 when setup or writing fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: art-gen <output-folder>\n";
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    // The overload with an error code reports failure through `ec` instead of throwing, so a
    // readable message can be printed. A folder that already exists is no error.
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "art-gen: cannot make " << out << ": " << ec.message() << "\n";
        return 1;
    }
    // Started before any picture is written, so a failure here leaves no partial set behind.
    if (!artgen::InitText()) {
        std::cerr << "art-gen: the font renderer did not start\n";
        return 1;
    }
    const std::string folder = out.string();
    // The chain stops at the first writer that returns false; files written before that stay in
    // the folder. Both ways out from here call ShutdownText, and a new early return would have to
    // do the same.
    if (!(WriteCards(out) && WriteFelt(out) && WriteAvatars(out) && WriteIcons(out) &&
          artgen::WriteCardFaces(folder) && artgen::WriteCardBacks(folder) &&
          artgen::WriteTableArt(folder))) {
        artgen::ShutdownText();
        std::cerr << "art-gen: cannot write into " << out << "\n";
        return 1;
    }
    artgen::ShutdownText();
    return 0;
}

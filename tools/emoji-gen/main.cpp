// Writes the emoji table and its three sprite sheets from what the system ships: the emoji
// sequences of the Unicode data files (emoji-test.txt, fully-qualified sequences and the skin-tone
// components, in the file's order: faces first, flags last) and pictures drawn with the colour
// emoji font. Sprite ids count from 1 in that order; sheet 0 holds ids below 1047 at their own
// index, sheet 1 ids from 1047, sheet 2 ids from 1927, as the inline-sprite tags number them.
//
//   emoji-gen <emoji-test.txt> <colour emoji font> <output folder>
//
// Output: EmojiTable.txt (one "id codepoint..." line per sequence) and
// sprites/EmojiSpriteAsset-{0,1,2}.png with their .atlas.json files.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Cell = 32;
// First sprite id of sheets 1 and 2. main derives slot counts, id ranges and cell indices from
// these two, so moving either one renumbers cells on the sheets beside it.
constexpr int Sheet1Start = 1047;
constexpr int Sheet2Start = 1927;

// One emoji as its code points in file order. It stores no id: the id is the position in the list
// plus one.
struct Sequence {
    std::vector<uint32_t> codePoints;
};

// Keeps the file's order, because main numbers the sprites by position; sorting or dropping
// entries here would shift each later id. A file that cannot be opened gives an empty list, which
// main rejects as too short.
std::vector<Sequence> ReadSequences(const std::string& path) {
    std::ifstream in(path);
    std::vector<Sequence> out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t semicolon = line.find(';');
        if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
        // The status is the text between ';' and '#'. Cutting at '#' keeps the emoji's name out of
        // the search, so a name containing "component" cannot match. Without a '#', substr simply
        // takes the rest of the line.
        const std::string status = line.substr(semicolon + 1, line.find('#', semicolon) - semicolon - 1);
        if (status.find("fully-qualified") == std::string::npos &&
            status.find("component") == std::string::npos)
            continue;
        std::istringstream fields(line.substr(0, semicolon));
        Sequence s;
        std::string hex;
        while (fields >> hex) s.codePoints.push_back(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
        if (!s.codePoints.empty()) out.push_back(std::move(s));
    }
    return out;
}

// Encodes each code point in one to four bytes: the lead byte tells the length, and each following
// byte carries six bits. U+2764 becomes E2 9D A4, and U+1F600 becomes F0 9F 98 80.
std::string Utf8(const std::vector<uint32_t>& codePoints) {
    std::string out;
    for (uint32_t cp : codePoints) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Shrinks the picture to fit a cell (aspect kept, centred) by averaging with premultiplied alpha,
// and writes it at (x, y) of the sheet. Both surfaces are RGBA32.
void DrawIntoCell(SDL_Surface* picture, SDL_Surface* sheet, int x, int y) {
    const int side = std::max(picture->w, picture->h);
    // The longer side fills the cell. A 136x128 picture gives w = 32 and h = 30, so it starts one
    // row below the top of the cell. A smaller picture is enlarged by the same formula. The
    // picture must have at least one pixel.
    const double scale = static_cast<double>(Cell) / side;
    const int w = std::max(1, static_cast<int>(std::lround(picture->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(picture->h * scale)));
    const int ox = x + (Cell - w) / 2, oy = y + (Cell - h) / 2;
    const auto* src = static_cast<const uint8_t*>(picture->pixels);
    auto* dst = static_cast<uint8_t*>(sheet->pixels);
    for (int ty = 0; ty < h; ++ty) {
        // Source rows averaged into target row ty, with y1 exclusive. For 128 rows onto 30, row 0
        // takes 0..3 and row 29 takes 123..127. The max keeps at least one row when enlarging,
        // where both quotients can be equal and n would become 0.
        const int y0 = ty * picture->h / h, y1 = std::max(y0 + 1, (ty + 1) * picture->h / h);
        for (int tx = 0; tx < w; ++tx) {
            const int x0 = tx * picture->w / w, x1 = std::max(x0 + 1, (tx + 1) * picture->w / w);
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = src + sy * picture->pitch + sx * 4;
                    const double alpha = p[3] / 255.0;
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                }
            const double n = static_cast<double>((y1 - y0) * (x1 - x0));
            uint8_t* q = dst + (oy + ty) * sheet->pitch + (ox + tx) * 4;
            // Dividing by the alpha sum undoes the weighting, so transparent pixels do not darken
            // the edges. Two opaque red pixels and two clear ones give r = 510 and a = 2, hence
            // red 255. A fully clear block has a = 0 and must skip the division.
            q[0] = a > 0 ? static_cast<uint8_t>(std::lround(r / a)) : 0;
            q[1] = a > 0 ? static_cast<uint8_t>(std::lround(g / a)) : 0;
            q[2] = a > 0 ? static_cast<uint8_t>(std::lround(b / a)) : 0;
            // Alpha is divided by the pixel count instead, so clear pixels do lower it: a = 2 over
            // n = 4 gives 128.
            q[3] = static_cast<uint8_t>(std::lround(a / n * 255));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: emoji-gen <emoji-test.txt> <colour emoji font> <output folder>\n";
        return 2;
    }
    const std::vector<Sequence> sequences = ReadSequences(argv[1]);
    // Sheet 2 needs at least one sprite. With 1926 sequences its slot count would be 0, and the
    // row calculation would divide by zero.
    if (sequences.size() < static_cast<size_t>(Sheet2Start)) {
        std::cerr << "emoji-gen: too few sequences in " << argv[1] << "\n";
        return 1;
    }
    if (TTF_Init() != 0) {
        std::cerr << "emoji-gen: " << TTF_GetError() << "\n";
        return 1;
    }
    // The colour font has one bitmap size; asking for it draws without scaling.
    TTF_Font* font = TTF_OpenFont(argv[2], 109);
    if (!font) {
        std::cerr << "emoji-gen: " << TTF_GetError() << "\n";
        return 1;
    }
    const fs::path out = argv[3];
    // Must come before the output streams are opened, since they do not create folders.
    fs::create_directories(out / "sprites");

    const int total = static_cast<int>(sequences.size());
    // Slots per sheet: sheet 0 counts from index 0 (unused) to 1046.
    const int slots[3] = {Sheet1Start, Sheet2Start - Sheet1Start, total + 1 - Sheet2Start};
    std::ofstream table(out / "EmojiTable.txt", std::ios::trunc);
    table << "# Generated by emoji-gen from " << fs::path(argv[1]).filename().string()
          << ": sprite id, then the sequence's code points\n";
    int failed = 0;
    for (int sheet = 0; sheet < 3; ++sheet) {
        // A nearly square grid, with rows rounded up so that the slots fit. Sheet 1 has 880 slots,
        // giving 30 columns and 30 rows; sheet 0 has 1047, giving 33 columns and 32 rows.
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(slots[sheet]))));
        const int rows = (slots[sheet] + columns - 1) / columns;
        SDL_Surface* image =
            SDL_CreateRGBSurfaceWithFormat(0, columns * Cell, rows * Cell, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(image, nullptr, 0);
        std::ofstream atlas(out / "sprites" / ("EmojiSpriteAsset-" + std::to_string(sheet) + ".atlas.json"),
                            std::ios::trunc);
        atlas << "{\"texture\": \"EmojiSpriteAsset-" << sheet << ".png\", \"sprites\": {";
        const int first = sheet == 0 ? 1 : sheet == 1 ? Sheet1Start : Sheet2Start;
        const int last = sheet == 0 ? Sheet1Start - 1 : sheet == 1 ? Sheet2Start - 1 : total;
        // Sheet 0 subtracts nothing, so index equals id and cell 0 stays clear. The other sheets
        // start at index 0 with their first id.
        const int base = sheet == 0 ? 0 : first;
        for (int id = first; id <= last; ++id) {
            const Sequence& s = sequences[static_cast<size_t>(id - 1)];
            table << id;
            for (uint32_t cp : s.codePoints) {
                char hex[16];
                std::snprintf(hex, sizeof hex, " %04X", cp);
                table << hex;
            }
            table << "\n";
            const int index = id - base;
            // Cells fill row by row. On sheet 1, id 1100 has index 53, which is column 23 of row
            // 1, so x = 736 and y = 32.
            const int x = (index % columns) * Cell, y = (index / columns) * Cell;
            atlas << (id == first ? "" : ", ") << "\"" << index << "\": [" << x << ", " << y << ", " << Cell
                  << ", " << Cell << "]";
            SDL_Surface* glyph =
                TTF_RenderUTF8_Blended(font, Utf8(s.codePoints).c_str(), SDL_Color{255, 255, 255, 255});
            // DrawIntoCell reads four bytes per pixel in R, G, B, A order, so the glyph is
            // converted first.
            SDL_Surface* rgba = glyph ? SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (rgba) {
                SDL_LockSurface(rgba);
                DrawIntoCell(rgba, image, x, y);
                SDL_UnlockSurface(rgba);
            } else {
                // The table and atlas entries are already written, so a failed sequence keeps its
                // id and a clear cell, and later ids do not move.
                ++failed;
            }
            // SDL_FreeSurface accepts null, so the failure path needs no separate cleanup.
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(glyph);
        }
        atlas << "}}\n";
        const fs::path png = out / "sprites" / ("EmojiSpriteAsset-" + std::to_string(sheet) + ".png");
        if (IMG_SavePNG(image, png.string().c_str()) != 0) {
            std::cerr << "emoji-gen: " << IMG_GetError() << "\n";
            return 1;
        }
        SDL_FreeSurface(image);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    // Undrawn sequences are only reported; the exit status stays 0.
    if (failed > 0) std::cerr << "emoji-gen: " << failed << " sequences could not be drawn\n";
    return 0;
}

// The card faces of two designs (a classic one with drawn court figures, a modern four-colour
// one) and the card backs, as PNG pictures.

#include <cmath>
#include <string>

#include "Art.h"
#include "Raster.h"

namespace artgen {

namespace {

// The card size in pixels, with the origin at the top left and y growing downwards. Both are
// integers, so code that needs an exact centre divides by 2.0f, giving (100, 140).
constexpr int W = 200, H = 280;
constexpr float Pi = 3.14159265f;
// The order fixes the suit numbers: UnitSuit, IsRed and the ink table in ModernFace index by the
// same 0 to 3, so a reorder here has to be made there too.
const char* SuitNames[4] = {"spades", "hearts", "diamonds", "clubs"};
// Ranks count from 0, so index 0 is the two and index 8 the ten. Indices 9 to 11 are the court
// cards and 12 is the ace; the drawing code tests these numbers directly.
const char* RankNames[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "ace"};
const char* RankMarks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

// A suit in unit coordinates about (0, 0), about one unit tall, pointing up.
Sdf UnitSuit(int suit) {
    // The outlines stay within about 0.52 of the origin on both axes. DrawSuit relies on that when
    // it limits filling to 0.6 of the size, so a larger outline would be cut off.
    switch (suit) {
        case 0: {  // spades: a heart upside down and a stem
            // As y grows downwards, lobes at positive y lie in the lower half and the point at y =
            // -0.5 is the top.
            Sdf lobes = Union(Circle(-0.24f, 0.08f, 0.25f), Circle(0.24f, 0.08f, 0.25f));
            Sdf top = Polygon({{-0.48f, 0.02f}, {0.48f, 0.02f}, {0, -0.5f}});
            Sdf stem = Polygon({{0, 0.05f}, {0.17f, 0.5f}, {-0.17f, 0.5f}});
            return Union(Union(lobes, top), stem);
        }
        case 1: {
            Sdf lobes = Union(Circle(-0.24f, -0.16f, 0.26f), Circle(0.24f, -0.16f, 0.26f));
            // At y = -0.08 a lobe reaches x = 0.24 + sqrt(0.26² - 0.08²) = 0.487, so the
            // triangle's corners at 0.49 meet the curve with hardly a step.
            return Union(lobes, Polygon({{-0.49f, -0.08f}, {0.49f, -0.08f}, {0, 0.46f}}));
        }
        case 2:
            return Polygon({{0, -0.52f}, {0.37f, 0}, {0, 0.52f}, {-0.37f, 0}});
        // Clubs, and also whatever a number outside 0 to 2 would get.
        default: {
            Sdf leaves = Union(Circle(0, -0.25f, 0.21f),
                               Union(Circle(-0.24f, 0.07f, 0.21f), Circle(0.24f, 0.07f, 0.21f)));
            // The three leaves each stop about 0.04 short of the origin (0.25 away with a radius
            // of 0.21), so this disc closes the hole between them.
            Sdf middle = Circle(0, 0, 0.12f);
            return Union(Union(leaves, middle), Polygon({{0, -0.05f}, {0.15f, 0.48f}, {-0.15f, 0.48f}}));
        }
    }
}

bool IsRed(int suit) {
    return suit == 1 || suit == 2;
}

// Size is the scale from unit coordinates to pixels, so it is roughly the height of the mark. A
// flipped mark is turned by half a turn about its own centre.
void DrawSuit(Image& img, int suit, float cx, float cy, float size, Rgba colour, bool flipped = false) {
    Sdf s = Place(UnitSuit(suit), cx, cy, size, flipped ? Pi : 0);
    // Without the box, Fill would evaluate the nested shape at all 56,000 pixels of a card for
    // each mark. A size of 20 at (22, 54) needs just columns 8 to 36 and rows 40 to 68.
    const Box box = Around(cx, cy, size * 0.6f);
    // A faint lighter top gives the ink a little depth.
    img.Fill(s, Vertical(cy - size / 2, Shade(colour, 1.25f), cy + size / 2, Shade(colour, 0.85f)), 1, box);
}

// The white card with its rounded corners, a soft edge and a thin border.
Image Blank(Rgba top, Rgba bottom, Rgba border) {
    // The picture starts fully transparent, so what lies outside the rounded corners stays
    // see-through.
    Image img(W, H);
    Sdf card = RoundRect(2, 2, W - 4, H - 4, 14);
    img.Fill(card, Vertical(0, top, H, bottom));
    // Inset by 1 with a radius smaller by 1, the line shares its corner centres with the card. At
    // 2 pixels wide it covers 2 to 4, flush with the card's edge at 2.
    img.Stroke(RoundRect(3, 3, W - 6, H - 6, 13), border, 2);
    return img;
}

const std::string Serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const std::string Sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Draws the rank with a small suit below it at the top left, and on request the same turned by
// half a turn at the bottom right.
void Index(Image& img, int suit, int rank, Rgba colour, const std::string& font, bool bothCorners) {
    // Index 8 is the ten, the one mark with two characters, so it is set smaller to keep clear of
    // the border.
    const int size = rank == 8 ? 26 : 30;
    DrawText(img, RankMarks[rank], font, size, 22, 26, colour);
    DrawSuit(img, suit, 22, 54, 20, colour);
    // Court cards stop here, because turning their top half onto the bottom later makes the second
    // index.
    if (!bothCorners) return;
    // (W - 22, H - 26) is (22, 26) turned about the card's centre, so the two corners match.
    DrawText(img, RankMarks[rank], font, size, W - 22, H - 26, colour, true);
    DrawSuit(img, suit, W - 22, H - 54, 20, colour, true);
}

// Pip places in a 3 x 7 grid of the classic layouts: column 0..2, row 0..6 (3 is the middle).
struct Pip {
    int column, row;
};
// Expects 2 to 10; other counts fall through to the layout of ten. DrawPips turns the pips in rows
// 4 to 6 upside down.
std::vector<Pip> Pips(int count) {
    switch (count) {
        case 2:
            return {{1, 0}, {1, 6}};
        case 3:
            return {{1, 0}, {1, 3}, {1, 6}};
        case 4:
            return {{0, 0}, {2, 0}, {0, 6}, {2, 6}};
        case 5:
            return {{0, 0}, {2, 0}, {1, 3}, {0, 6}, {2, 6}};
        case 6:
            return {{0, 0}, {2, 0}, {0, 3}, {2, 3}, {0, 6}, {2, 6}};
        case 7:
            // The one layout whose places do not match themselves after a half turn: the extra pip
            // sits in the upper half alone.
            return {{0, 0}, {2, 0}, {1, 1}, {0, 3}, {2, 3}, {0, 6}, {2, 6}};
        case 8:
            return {{0, 0}, {2, 0}, {1, 1}, {0, 3}, {2, 3}, {1, 5}, {0, 6}, {2, 6}};
        case 9:
            return {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 3}, {0, 4}, {2, 4}, {0, 6}, {2, 6}};
        default:
            return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}, {0, 4}, {2, 4}, {1, 5}, {0, 6}, {2, 6}};
    }
}

void DrawPips(Image& img, int suit, int count, Rgba colour, float size) {
    for (const Pip& p : Pips(count)) {
        // Columns land at x = 58, 100 and 142. Rows run from y = 52 to 227.8, with row 3 at 139.9,
        // practically the card's middle.
        const float x = 58 + p.column * 42.0f;
        const float y = 52 + p.row * 29.3f;
        // The middle row stays upright; the rows below it point down.
        DrawSuit(img, suit, x, y, size, colour, p.row > 3);
    }
}

// A court figure from the waist up in the top half of the frame; the card is then turned onto
// its bottom half, as court cards are.
void CourtFigure(Image& img, int suit, int rank, Rgba ink) {
    const Rgba gold = Hex(0xd9a520), blue = Hex(0x2b4aa0), skin = Hex(0xf3cfa6), dark = Hex(0x2a1a10);
    // Robe and trim swap red and blue with the suit's colour, so the two halves of the robe
    // contrast on either kind of card.
    const Rgba robe = IsRed(suit) ? Hex(0xc0282d) : Hex(0x2b4aa0);
    const Rgba trim = IsRed(suit) ? blue : Hex(0xc0282d);
    // The frame.
    img.Fill(RoundRect(38, 40, 124, 200, 6), Vertical(40, Hex(0xfff8e6), 140, Hex(0xf3e6c4)));
    // Shoulders and robe, split in two colours with a gold trim.
    Sdf body = Polygon({{48, 141}, {56, 108}, {78, 96}, {122, 96}, {144, 108}, {152, 141}});
    // The robe ends at y = 141, just past the fold at 140. Its bottom outline therefore falls in
    // rows that the mirroring overwrites, and no dark line crosses the middle of the card.
    img.Fill(body, Vertical(96, Shade(robe, 1.15f), 141, Shade(robe, 0.8f)));
    // The right half is repainted in the trim colour. An opacity of 0.85 lets the robe's shading
    // show through.
    img.Fill(Intersect(body, Polygon({{100, 90}, {160, 90}, {160, 141}, {100, 141}})), trim, 0.85f);
    img.Fill(Polygon({{86, 96}, {114, 96}, {104, 141}, {96, 141}}), gold);
    for (int i = 0; i < 4; ++i) img.Fill(Circle(100, 106 + i * 9.0f, 2.6f), Hex(0x7a1010));
    img.Stroke(body, dark, 1.5f);
    // Hair behind the head.
    if (rank == 10) img.Fill(Ellipse(100, 84, 24, 30), Hex(0xb8742a));
    // Hair has to be painted before the head, which then covers all but its rim.
    if (rank == 9) img.Fill(Ellipse(100, 80, 19, 18), Hex(0x6b3e1c));
    // Head and face.
    img.Fill(Ellipse(100, 78, 15, 18), skin);
    img.Stroke(Ellipse(100, 78, 15, 18), dark, 1.2f);
    img.Fill(Circle(94, 76, 1.8f), dark);
    img.Fill(Circle(106, 76, 1.8f), dark);
    img.Fill(Segment({97, 87}, {103, 87}, 0.8f), Hex(0xa03030));
    // Painted after the mouth, which the beard hides.
    if (rank == 11) {  // the king's beard and moustache
        img.Fill(Polygon({{86, 82}, {114, 82}, {108, 100}, {100, 104}, {92, 100}}), Hex(0x8a5a2b));
        img.Fill(Segment({93, 85}, {107, 85}, 1.6f), Hex(0x6b4020));
    }
    // Headwear: the king's crown, the queen's tiara, the jack's cap with a feather.
    if (rank == 11) {
        Sdf crown = Polygon(
            {{82, 64}, {82, 46}, {88, 54}, {94, 42}, {100, 52}, {106, 42}, {112, 54}, {118, 46}, {118, 64}});
        img.Fill(crown, Vertical(42, Hex(0xffe070), 64, gold));
        img.Stroke(crown, dark, 1.2f);
        img.Fill(Circle(100, 58, 2.5f), Hex(0xc0282d));
    } else if (rank == 10) {
        Sdf tiara = Polygon({{86, 64}, {88, 54}, {94, 58}, {100, 48}, {106, 58}, {112, 54}, {114, 64}});
        img.Fill(tiara, Vertical(48, Hex(0xffe070), 64, gold));
        img.Stroke(tiara, dark, 1.0f);
        // The middle jewel sits higher, at y = 50, to follow the tiara's tall centre point.
        // Comparing with 100 is exact because x comes straight from the literal.
        for (float x : {90.0f, 100.0f, 110.0f})
            img.Fill(Circle(x, x == 100 ? 50.0f : 56.0f, 2), Hex(0xe0f0ff));
    } else {
        Sdf cap = Union(Ellipse(100, 63, 20, 8), Polygon({{84, 64}, {92, 50}, {110, 50}, {116, 64}}));
        img.Fill(cap, Vertical(50, Shade(trim, 1.2f), 66, trim));
        img.Stroke(cap, dark, 1.0f);
        img.Fill(Polyline({{110, 54}, {124, 44}, {132, 46}}, 2.2f), gold);
    }
    // What each holds: a sword, a flower, a halberd.
    if (rank == 11) {
        img.Fill(Segment({132, 136}, {142, 58}, 2.5f), Hex(0xc8ccd4));
        img.Fill(Segment({134, 120}, {148, 122}, 2.2f), gold);
    } else if (rank == 10) {
        img.Fill(Segment({62, 138}, {64, 104}, 1.5f), Hex(0x2e7d32));
        for (int i = 0; i < 5; ++i) {
            // Five petals 72 degrees apart, 6 pixels from the flower's centre. The gold disc goes
            // on afterwards to cover where they meet.
            const float a = i * 2 * Pi / 5;
            img.Fill(Circle(64 + 6 * std::cos(a), 100 + 6 * std::sin(a), 4), Hex(0xd81b60));
        }
        img.Fill(Circle(64, 100, 3), gold);
    } else {
        img.Fill(Segment({60, 140}, {62, 54}, 1.8f), Hex(0x6d4c2f));
        img.Fill(Polygon({{62, 50}, {70, 60}, {62, 66}}), Hex(0xc8ccd4));
    }
    // The suit in the frame's corner and the frame's line in the suit's ink.
    DrawSuit(img, suit, 54, 58, 18, ink);
    // The frame lines come last so that they cover whatever of the figure touches them. The frame
    // spans y = 40 to 240, symmetric about the fold.
    img.Stroke(RoundRect(38, 40, 124, 200, 6), ink, 2);
    img.Stroke(RoundRect(42, 44, 116, 192, 4), gold, 1.2f);
}

Image ClassicFace(int suit, int rank) {
    const Rgba ink = IsRed(suit) ? Hex(0xc8102e) : Hex(0x1a1a1a);
    Image img = Blank(Hex(0xfffef9), Hex(0xf4f0e4), Hex(0x8c8c8c));
    // The court ranks: jack, queen and king.
    if (rank >= 9 && rank <= 11) {
        Index(img, suit, rank, ink, Serif, false);
        CourtFigure(img, suit, rank, ink);
        // Must follow the index and the figure, since it copies finished pixels; anything drawn
        // earlier in the lower half is lost.
        img.MirrorTopHalfToBottom();
        return img;
    }
    Index(img, suit, rank, ink, Serif, true);
    if (rank == 12) {
        // The ace of spades gets a larger mark than the other three, 110 against 80.
        DrawSuit(img, suit, W / 2.0f, H / 2.0f, suit == 0 ? 110 : 80, ink);
        return img;
    }
    // Rank 0 is the two, so the pip count is the rank plus 2; the ten, at index 8, gives 10.
    DrawPips(img, suit, rank + 2, ink, 34);
    return img;
}

// Four colours, a bold sans index and one large centre mark.
Image ModernFace(int suit, int rank) {
    // Indexed by suit number, in the order of SuitNames.
    const unsigned inks[4] = {0x263238, 0xe53935, 0x1e88e5, 0x2e9d4a};
    const Rgba ink = Hex(inks[suit]);
    Image img = Blank(Hex(0xffffff), Hex(0xf1f3f6), Mix(ink, Hex(0xffffff), 0.55f));
    Index(img, suit, rank, ink, Sans, true);
    const float cx = W / 2.0f, cy = H / 2.0f;
    img.Fill(Circle(cx, cy, 62),
             Radial(cx, cy - 20, 80, Mix(ink, Hex(0xffffff), 0.85f), Mix(ink, Hex(0xffffff), 0.7f)));
    // Jack, queen, king and ace show a letter on a solid disc. Its radius of 50 leaves a 12-pixel
    // ring of the pale disc visible.
    if (rank >= 9) {
        img.Fill(Circle(cx, cy, 50), Vertical(cy - 50, Shade(ink, 1.2f), cy + 50, Shade(ink, 0.8f)));
        img.Stroke(Circle(cx, cy, 50), Hex(0xffffff), 3);
        DrawText(img, RankMarks[rank], Sans, 56, cx, cy + 2, Hex(0xffffff));
        // King and queen also get a crown above the disc: its base is at cy - 58, while the disc
        // begins at cy - 50.
        if (rank == 11 || rank == 10) {
            Sdf crown = Polygon({{cx - 20, cy - 58},
                                 {cx - 20, cy - 74},
                                 {cx - 10, cy - 64},
                                 {cx, cy - 78},
                                 {cx + 10, cy - 64},
                                 {cx + 20, cy - 74},
                                 {cx + 20, cy - 58}});
            img.Fill(crown, Hex(0xf2b705));
        }
        return img;
    }
    DrawSuit(img, suit, cx, cy - 8, 60, ink);
    DrawText(img, RankMarks[rank], Sans, 30, cx, cy + 42, ink);
    return img;
}

// A back: a white margin round a patterned panel.
Image Back(Rgba base, Rgba pattern, int kind) {
    Image img = Blank(Hex(0xffffff), Hex(0xf2f2f2), Hex(0x9a9a9a));
    Sdf panel = RoundRect(12, 12, W - 24, H - 24, 8);
    img.Fill(panel, Vertical(12, Shade(base, 1.15f), H - 12, Shade(base, 0.85f)));
    // Returns a signed distance like the other shapes, negative where ink goes, so it can be
    // intersected with the panel.
    auto patternSdf = [kind](float x, float y) -> float {
        switch (kind) {
            case 0: {  // a lattice of diamonds
                // fmod keeps the sign of its first argument, and x - y can fall to about -280.
                // Adding 400, a multiple of 20, keeps it positive without shifting the lattice:
                // -190 becomes 210, whose remainder 10 lies on a line.
                const float u = std::fmod(x + y, 20.0f), v = std::fmod(x - y + 400, 20.0f);
                return std::min(std::abs(u - 10), std::abs(v - 10)) - 1.2f;
            }
            case 1: {  // rings from the centre
                const float d = std::hypot(x - W / 2.0f, y - H / 2.0f);
                // Rings 3.6 pixels thick at distances 7, 21, 35 and so on; the medallion later
                // covers the innermost ones.
                return std::abs(std::fmod(d, 14.0f) - 7) - 1.8f;
            }
            case 2: {  // a field of dots
                const float u = std::fmod(x, 16.0f) - 8, v = std::fmod(y, 16.0f) - 8;
                return std::hypot(u, v) - 3.2f;
            }
            default: {  // waves
                // Shifting y by up to 5 pixels bends level stripes into waves about 56 pixels
                // long.
                const float w = y + 5 * std::sin(x / 9.0f);
                return std::abs(std::fmod(w + 400, 12.0f) - 6) - 1.4f;
            }
        }
    };
    // The intersection trims the pattern to the panel, so the white margin stays clear.
    img.Fill(Intersect(panel, patternSdf), pattern, 0.8f);
    // A medallion in the middle.
    img.Fill(Circle(W / 2.0f, H / 2.0f, 34), Radial(W / 2.0f, H / 2.0f - 10, 44, Shade(base, 1.3f), base));
    img.Stroke(Circle(W / 2.0f, H / 2.0f, 34), pattern, 3);
    img.Stroke(Circle(W / 2.0f, H / 2.0f, 28), Hex(0xffffff, 0.7f), 1.5f);
    DrawSuit(img, 1, W / 2.0f - 9, H / 2.0f - 9, 16, pattern);
    DrawSuit(img, 0, W / 2.0f + 9, H / 2.0f - 9, 16, pattern);
    DrawSuit(img, 2, W / 2.0f - 9, H / 2.0f + 9, 16, pattern);
    DrawSuit(img, 3, W / 2.0f + 9, H / 2.0f + 9, 16, pattern);
    // Drawn last to cover the cut ends of the pattern along the panel's edge.
    img.Stroke(panel, Shade(base, 0.6f), 2);
    return img;
}

}  // namespace

bool WriteCardFaces(const std::string& out) {
    bool ok = true;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank) {
            const std::string name = std::string(SuitNames[suit]) + "_" + RankNames[rank] + ".png";
            // Once a picture fails to save, the short circuit skips drawing and saving the rest,
            // though the loops still run out.
            ok = ok && SavePng(ClassicFace(suit, rank), out + "/cards/classic/" + name);
            ok = ok && SavePng(ModernFace(suit, rank), out + "/cards/modern/" + name);
        }
    return ok;
}

bool WriteCardBacks(const std::string& out) {
    struct B {
        const char* name;
        unsigned base, pattern;
    };
    // The position in this table is also the pattern kind passed to Back: blue gets the lattice,
    // red the rings, green the dots and black the waves.
    const B backs[] = {{"blue", 0x1d3f8a, 0x6f93e6},
                       {"red", 0x9c1b26, 0xf0a0a0},
                       {"green", 0x1e6b3a, 0x9fe0b2},
                       {"black", 0x1c1c22, 0xd9a520}};
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        ok = ok && SavePng(Back(Hex(backs[i].base), Hex(backs[i].pattern), i),
                           out + "/cards/backs/" + backs[i].name + ".png");
    return ok;
}

}  // namespace artgen

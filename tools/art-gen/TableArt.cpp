// The art round the cards: contract icons, declaration marks, medals, coins and gems, rank
// badges, Clubhall badge crowns and elements, flags, framed panels and buttons for slicing, and
// avatars.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Raster.h"

namespace artgen {

namespace {

constexpr float Pi = 3.14159265f;
const std::string Sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Filled in before main runs. Hex reads no other global, so the order in which source files are
// initialised does not matter.
const Rgba White = Hex(0xffffff), Ink = Hex(0x1e1e24), Gold = Hex(0xe8b420);

// Alternates outer and inner corners, starting with an outer one straight up; turn is in radians.
// Five points make ten corners 36 degrees apart.
Sdf Star(float cx, float cy, float outer, float inner, int points = 5, float turn = 0) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -Pi / 2 + turn + i * Pi / points;
        const float r = i % 2 ? inner : outer;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(v);
}

// The first corner points straight up unless turned. For six sides, a turn of Pi / 6 puts corners
// at the left and right and flat edges at the top and bottom.
Sdf RegularPolygon(float cx, float cy, float r, int sides, float turn = 0) {
    std::vector<P> v;
    for (int i = 0; i < sides; ++i) {
        const float a = -Pi / 2 + turn + i * 2 * Pi / sides;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(v);
}

// Uses the proportions of the heart in Cards.cpp, already multiplied by s and moved to (cx, cy). A
// change to the outline has to be made in both places to keep cards and icons alike.
Sdf Heart(float cx, float cy, float s) {
    Sdf lobes = Union(Circle(cx - 0.24f * s, cy - 0.16f * s, 0.26f * s),
                      Circle(cx + 0.24f * s, cy - 0.16f * s, 0.26f * s));
    return Union(
        lobes,
        Polygon({{cx - 0.49f * s, cy - 0.08f * s}, {cx + 0.49f * s, cy - 0.08f * s}, {cx, cy + 0.46f * s}}));
}

// Taller than wide: 1.04 s from tip to tip against 0.74 s across.
Sdf Diamond(float cx, float cy, float s) {
    return Polygon({{cx, cy - 0.52f * s}, {cx + 0.37f * s, cy}, {cx, cy + 0.52f * s}, {cx - 0.37f * s, cy}});
}

// The lobes hang below the centre and the triangle rises to the tip at cy - 0.5 s. The stem starts
// inside the lobes, so no gap shows between them.
Sdf Spade(float cx, float cy, float s) {
    Sdf lobes = Union(Circle(cx - 0.24f * s, cy + 0.08f * s, 0.25f * s),
                      Circle(cx + 0.24f * s, cy + 0.08f * s, 0.25f * s));
    Sdf top =
        Polygon({{cx - 0.48f * s, cy + 0.02f * s}, {cx + 0.48f * s, cy + 0.02f * s}, {cx, cy - 0.5f * s}});
    return Union(
        Union(lobes, top),
        Polygon({{cx, cy + 0.05f * s}, {cx + 0.17f * s, cy + 0.5f * s}, {cx - 0.17f * s, cy + 0.5f * s}}));
}

// The small disc in the middle fills the gap between the leaves, none of which reaches the centre.
Sdf Club(float cx, float cy, float s) {
    Sdf leaves = Union(Circle(cx, cy - 0.25f * s, 0.21f * s),
                       Union(Circle(cx - 0.24f * s, cy + 0.07f * s, 0.21f * s),
                             Circle(cx + 0.24f * s, cy + 0.07f * s, 0.21f * s)));
    return Union(
        Union(leaves, Circle(cx, cy, 0.12f * s)),
        Polygon({{cx, cy - 0.05f * s}, {cx + 0.15f * s, cy + 0.48f * s}, {cx - 0.15f * s, cy + 0.48f * s}}));
}

// Reaches from cy - 0.4 s to cy + 0.42 s, so it is not quite centred. The band at the foot starts
// above the polygon's lower edge, which joins the two, and sticks out 0.02 s at each side.
Sdf CrownShape(float cx, float cy, float s) {
    return Union(Polygon({{cx - 0.5f * s, cy + 0.3f * s},
                          {cx - 0.5f * s, cy - 0.25f * s},
                          {cx - 0.25f * s, cy},
                          {cx, cy - 0.4f * s},
                          {cx + 0.25f * s, cy},
                          {cx + 0.5f * s, cy - 0.25f * s},
                          {cx + 0.5f * s, cy + 0.3f * s}}),
                 RoundRect(cx - 0.52f * s, cy + 0.26f * s, 1.04f * s, 0.16f * s, 0.05f * s));
}

// A filled shape with a gradient from light to dark, a drop shadow and a dark edge: the house
// style of every icon.
void Glossy(Image& img, const Sdf& shape, Rgba colour, float top, float bottom, float edge = 2) {
    // The shadow has to go first, as the later steps paint over it. Top and bottom are the rows
    // where the gradient starts and ends; they do not limit the shape, but they must differ
    // because Vertical divides by their distance.
    img.Shadow(shape, 0, 3, 6, 0.35f);
    img.Fill(shape, Vertical(top, Shade(colour, 1.3f), bottom, Shade(colour, 0.75f)));
    // A soft highlight on the upper part.
    img.Fill(Intersect(shape, Circle((top + bottom) / 2 + 1000, top - 2000, 2000 + (bottom - top) * 0.45f)),
             Hex(0xffffff, 0.18f));
    // The edge comes last, so it covers the soft rims of the fills beneath.
    img.Stroke(shape, Shade(colour, 0.5f), edge);
}

// The round plate a contract icon sits on.
Image Plate(int size, Rgba colour) {
    Image img(size, size);
    const float c = size / 2.0f;
    // The margin of 6 pixels is what the shadow needs: it is moved down by 3 and fades out 3
    // beyond the edge. At size 128 it ends at 64 + 58 + 6 = 128.
    Sdf plate = Circle(c, c, c - 6);
    img.Shadow(plate, 0, 3, 6, 0.4f);
    // The gradient's centre lies above the plate's, at 0.6 of the half size, so the light seems to
    // fall from above.
    img.Fill(plate, Radial(c, c * 0.6f, c * 1.2f, Shade(colour, 1.35f), Shade(colour, 0.7f)));
    img.Stroke(plate, Gold, 4);
    // A faint ring 6 pixels inside the golden edge.
    img.Stroke(Circle(c, c, c - 12), Hex(0xffffff, 0.35f), 1.5f);
    return img;
}

// Each block draws one icon on its own plate. After a failed save the remaining icons are still
// drawn, but no longer saved.
bool WriteContracts(const std::string& out) {
    bool ok = true;
    {
        Image img = Plate(128, Hex(0x6a1b2a));
        // The gradient rows 45 and 100 roughly match the heart's extent: 72 - 0.42 * 64 is 45 and
        // 72 + 0.46 * 64 is 101.
        Glossy(img, Heart(64, 72, 64), Hex(0xd8262e), 45, 100);
        // The crown's foot reaches down to about y = 53, over the top of the heart, so it has to
        // be drawn second.
        Glossy(img, CrownShape(64, 36, 40), Gold, 22, 48, 1.5f);
        ok = ok && SavePng(img, out + "/contracts/king_of_hearts.png");
    }
    {
        Image img = Plate(128, Hex(0x3b2a6e));
        for (int i = 0; i < 4; ++i) {
            const float x = 40 + i * 16.0f;
            // Four cards fanned about x = 64: the centres are 40, 56, 72 and 88 and the angles
            // -0.33, -0.11, 0.11 and 0.33 radians. A positive angle leans the top to the right.
            // With a scale of 1 the rectangle is given in pixels about its own centre.
            Sdf card = Place(RoundRect(-15, -22, 30, 44, 4), x, 68, 1, (i - 1.5f) * 0.22f);
            // Shadow, fill and edge are finished card by card, so each card casts its shadow on
            // the one before it.
            img.Shadow(card, 1, 2, 4, 0.3f);
            img.Fill(card, Vertical(46, White, 90, Hex(0xe6e6ee)));
            img.Stroke(card, Hex(0x555566), 1.2f);
        }
        // Painted over the finished fan, so the letter runs across the cards.
        DrawText(img, "Q", Sans, 30, 64, 70, Hex(0x3b2a6e));
        Glossy(img, CrownShape(64, 34, 30), Gold, 24, 44, 1.2f);
        ok = ok && SavePng(img, out + "/contracts/queens.png");
    }
    {
        Image img = Plate(128, Hex(0x0d4d6e));
        Glossy(img, Diamond(46, 70, 44), Hex(0xe8432e), 48, 92);
        // The larger diamond overlaps the first and is drawn second to stand in front.
        Glossy(img, Diamond(82, 58, 50), Hex(0xf25a3c), 33, 83);
        ok = ok && SavePng(img, out + "/contracts/diamonds.png");
    }
    {
        Image img = Plate(128, Hex(0x1e5a2e));
        for (int i = 0; i < 3; ++i) {
            // Each card lies 6 pixels right of and 10 below the one before, and later ones cover
            // earlier ones. The gradient moves along with i, so the three cards are shaded alike.
            Sdf card = RoundRect(34 + i * 6.0f, 30 + i * 10.0f, 56, 40, 6);
            img.Shadow(card, 0, 2, 4, 0.35f);
            img.Fill(card, Vertical(30 + i * 10.0f, Hex(0x3c6fd0), 70 + i * 10.0f, Hex(0x1d3f8a)));
            img.Stroke(card, White, 2);
        }
        DrawText(img, "4", Sans, 22, 68, 70, White);
        ok = ok && SavePng(img, out + "/contracts/collections.png");
    }
    {
        Image img = Plate(128, Hex(0x7a4a10));
        const char* suits = "SHDC";
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the column and i / 2 the row: spade and heart at the top, diamond and
            // club below, at x = 38 or 90 and y = 42 or 88.
            const float x = 38 + (i % 2) * 52.0f, y = 42 + (i / 2) * 46.0f;
            // A letter that is not S, H or D falls through to the club.
            Sdf s = suits[i] == 'S'   ? Spade(x, y, 34)
                    : suits[i] == 'H' ? Heart(x, y, 34)
                    : suits[i] == 'D' ? Diamond(x, y, 34)
                                      : Club(x, y, 34);
            // The gradient covers half the size, 17 pixels, to either side of the mark's centre.
            Glossy(img, s, suits[i] == 'H' || suits[i] == 'D' ? Hex(0xd8262e) : Hex(0x22222a), y - 17, y + 17,
                   1.2f);
        }
        ok = ok && SavePng(img, out + "/contracts/trix.png");
    }
    return ok;
}

// Small round marks on a seat: a doubled King of Hearts or Queen, the doubling itself, the king.
bool WriteDeclarations(const std::string& out) {
    bool ok = true;
    // Draws the common disc, then lets inner paint on top of it, and saves under the given name.
    // Being generic, it takes a different lambda for each mark without wrapping it.
    auto badge = [&](const std::string& name, Rgba colour, auto&& inner) {
        Image img(64, 64);
        Sdf b = Circle(32, 32, 27);
        Glossy(img, b, colour, 5, 59, 2);
        // On the same radius and slightly wider than the dark edge from Glossy (2.5 against 2), so
        // the white ring replaces it.
        img.Stroke(Circle(32, 32, 27), White, 2.5f);
        inner(img);
        ok = ok && SavePng(img, out + "/declarations/" + name + ".png");
    };
    badge("double", Hex(0xd8262e), [](Image& img) { DrawText(img, "x2", Sans, 24, 32, 33, White); });
    badge("double_king", Hex(0x8e1b2a), [](Image& img) {
        // Heart first: the crown's foot, at about y = 27.6, overlaps the heart's top at about 24.
        img.Fill(Heart(32, 36, 28), White);
        img.Fill(CrownShape(32, 20, 18), Gold);
    });
    badge("double_queen", Hex(0x4a2a8e), [](Image& img) { DrawText(img, "Q", Sans, 28, 32, 33, White); });
    badge("king", Hex(0xc28a10), [](Image& img) { img.Fill(CrownShape(32, 32, 32), White); });
    return ok;
}

bool WriteMedals(const std::string& out) {
    // Indexed by place from 0, while the printed digit and the file name use place + 1.
    const unsigned colours[4] = {0xf2c230, 0xc0c6d0, 0xc9824a, 0x6a7f99};
    bool ok = true;
    for (int place = 0; place < 4; ++place) {
        Image img(96, 128);
        const Rgba c = Hex(colours[place]);
        // The ribbon: two bands behind the medal.
        img.Fill(Polygon({{26, 0}, {46, 0}, {58, 62}, {40, 66}}), Hex(place % 2 ? 0x2b4aa0 : 0xc0282d));
        // Runs from the upper right to the lower left, crossing over the first band, and is
        // lighter to stand out from it. The parity of place picks red for first and third, blue
        // for second and fourth.
        img.Fill(Polygon({{70, 0}, {50, 0}, {38, 62}, {56, 66}}), Hex(place % 2 ? 0x3f66c8 : 0xe0454a));
        // Covers y = 44 to 120, so it hides the lower ends of the ribbon at y = 62 to 66. The 8
        // pixels left below take the shadow.
        Sdf disc = Circle(48, 82, 38);
        Glossy(img, disc, c, 44, 120, 2.5f);
        img.Stroke(Circle(48, 82, 30), Shade(c, 0.65f), 2);
        // At 35 percent opacity the star stays a hint behind the digit.
        img.Fill(Star(48, 82, 26, 11), Shade(c, 1.15f), 0.35f);
        DrawText(img, std::to_string(place + 1), Sans, 34, 48, 83, Shade(c, 0.45f));
        ok = ok && SavePng(img, out + "/medals/place_" + std::to_string(place + 1) + ".png");
    }
    return ok;
}

bool WriteCoinsAndGems(const std::string& out) {
    bool ok = true;
    // The parts are fractions of r, so the same design serves the single coin and the smaller one
    // on top of the stack; just the line widths stay fixed.
    auto coin = [](Image& img, float cx, float cy, float r) {
        Sdf rim = Circle(cx, cy, r);
        Glossy(img, rim, Hex(0xf0b628), cy - r, cy + r, 2);
        img.Stroke(Circle(cx, cy, r * 0.74f), Hex(0xa8740c), 2);
        img.Fill(Star(cx, cy, r * 0.45f, r * 0.2f), Hex(0xfff0a0), 0.9f);
    };
    {
        Image img(64, 64);
        coin(img, 32, 32, 27);
        ok = ok && SavePng(img, out + "/currency/coin.png");
    }
    {
        Image img(96, 96);
        for (int i = 0; i < 4; ++i) {
            // Coins seen from the side, laid from the bottom up at y = 66, 54, 42 and 30. They are
            // 16 high but 12 apart, so each overlaps the one below by 4.
            Sdf side = RoundRect(18, 66 - i * 12.0f, 60, 16, 8);
            Glossy(img, side, Hex(0xd99a1e), 66 - i * 12.0f, 82 - i * 12.0f, 1.5f);
        }
        // The coin facing the viewer spans y = 4 to 52 and covers the upper part of the pile.
        coin(img, 48, 28, 24);
        ok = ok && SavePng(img, out + "/currency/coin_stack.png");
    }
    const std::pair<const char*, unsigned> gems[] = {
        {"gem_blue", 0x2f80ed}, {"gem_green", 0x27ae60}, {"gem_red", 0xe53935}, {"gem_purple", 0x8e44ad}};
    for (const auto& [name, colour] : gems) {
        Image img(64, 64);
        const Rgba c = Hex(colour);
        // The outline's corners are reused by the facets below, so moving one means moving it in
        // both.
        Sdf gem = Polygon({{14, 24}, {22, 12}, {42, 12}, {50, 24}, {32, 54}});
        img.Shadow(gem, 0, 3, 5, 0.35f);
        img.Fill(gem, Vertical(12, Shade(c, 1.35f), 54, Shade(c, 0.7f)));
        // Facets: the table and two side faces lighter, the edges in white.
        img.Fill(Polygon({{22, 12}, {42, 12}, {38, 24}, {26, 24}}), Hex(0xffffff, 0.35f));
        // The middle face is lightened a little and the left one, next, darkened. The right face
        // keeps the plain gradient, which gives three tones from one colour.
        img.Fill(Polygon({{26, 24}, {38, 24}, {32, 54}}), Hex(0xffffff, 0.15f));
        img.Fill(Polygon({{14, 24}, {26, 24}, {32, 54}}), Hex(0x000000, 0.12f));
        img.Stroke(gem, Shade(c, 0.45f), 1.5f);
        // A small four-pointed glint on the upper right edge, drawn over the outline.
        img.Fill(Star(40, 18, 5, 1.5f, 4), Hex(0xffffff, 0.9f));
        ok = ok && SavePng(img, out + "/currency/" + std::string(name) + ".png");
    }
    return ok;
}

// Ten ranks from bronze to diamond: a shield, a colour and a growing number of stars.
bool WriteRankBadges(const std::string& out) {
    // One colour for two ranks in a row, picked by rank / 2, so ten ranks use up the five entries.
    const unsigned metals[5] = {0xb87333, 0xaab2bd, 0xe8b420, 0x5fc9c9, 0x9b6bff};
    bool ok = true;
    for (int rank = 0; rank < 10; ++rank) {
        Image img(96, 96);
        const Rgba c = Hex(metals[rank / 2]);
        Sdf shield = Polygon({{16, 14}, {48, 6}, {80, 14}, {78, 52}, {48, 90}, {18, 52}});
        Glossy(img, shield, c, 6, 90, 2.5f);
        // A smaller shield in dark blue leaves a rim of the metal around it, against which the
        // stars stand out.
        Sdf inner = Polygon({{24, 20}, {48, 14}, {72, 20}, {70, 50}, {48, 80}, {26, 50}});
        img.Fill(inner, Vertical(14, Hex(0x1f2a44), 80, Hex(0x0f1526)));
        img.Stroke(inner, Shade(c, 1.3f), 1.5f);
        // The ten ranks get 1, 2, 1, 2, 2, 3, 2, 3, 3 and 4 stars. The odd rank of a colour has
        // one more than the even one, and rank / 4 adds one from index 4 and another from 8. Rank
        // 9, for example, gives 1 + 1 + 2 = 4.
        const int stars = rank % 2 + 1 + rank / 4;
        for (int s = 0; s < stars; ++s) {
            // Spreads the row evenly about x = 48, 15 pixels apart: two stars stand at 40.5 and
            // 55.5, three at 33, 48 and 63.
            const float x = 48 + (s - (stars - 1) / 2.0f) * 15;
            img.Fill(Star(x, 44, 8, 3.4f), Shade(c, 1.25f));
        }
        // The four highest ranks, saved as rank_7 to rank_10, carry a crown on the upper edge.
        if (rank >= 6) img.Fill(CrownShape(48, 10, 26), Gold);
        ok = ok && SavePng(img, out + "/ranks/rank_" + std::to_string(rank + 1) + ".png");
    }
    return ok;
}

// Clubhall badges are built from a shape (with decals that split it), a crown and an icon,
// each tinted from the palette, so the pieces are drawn in white and greys.
bool WriteBadgeElements(const std::string& out) {
    bool ok = true;
    const int S = 128;
    // The names become part of the file names. The shield has to stay first, because the picture
    // for having no clubhall takes shapes[0].
    const std::vector<std::pair<std::string, Sdf>> shapes = {
        {"shield", Polygon({{20, 18}, {64, 8}, {108, 18}, {104, 70}, {64, 120}, {24, 70}})},
        {"circle", Circle(64, 64, 54)},
        {"hexagon", RegularPolygon(64, 64, 56, 6, Pi / 6)},
        {"diamond", Polygon({{64, 6}, {118, 64}, {64, 122}, {10, 64}})},
        {"pentagon", RegularPolygon(64, 68, 58, 5)},
    };
    for (const auto& [name, shape] : shapes) {
        Image frame(S, S);
        frame.Shadow(shape, 0, 3, 6, 0.35f);
        frame.Fill(shape, Vertical(0, White, S, Hex(0xd8dce4)));
        frame.Stroke(shape, Hex(0x8a8f99), 4);
        // Shrinking by 7 puts this line inside the grey edge, which reaches just 2 pixels inwards.
        frame.Stroke(Grow(shape, -7), Hex(0xffffff, 0.8f), 2);
        ok = ok && SavePng(frame, out + "/badges/shape_" + name + ".png");
        // Decals: the left half, a band across, the lower third.
        const Sdf decals[3] = {Intersect(Grow(shape, -4), RoundRect(-10, -10, 74, 160, 0)),
                               Intersect(Grow(shape, -4), RoundRect(-10, 48, 160, 30, 0)),
                               Intersect(Grow(shape, -4), RoundRect(-10, 86, 160, 60, 0))};
        // The decal shapes are shrunk by 4 to keep clear of the frame's edge line. The first cut
        // ends at x = -10 + 74 = 64, the middle; the band covers y = 48 to 78; the last starts at
        // y = 86.
        for (int d = 0; d < 3; ++d) {
            Image decal(S, S);
            // The decal is painted alone on a clear picture of the frame's size, so the two line
            // up when laid over each other at the same place.
            decal.Fill(decals[d], White);
            ok = ok &&
                 SavePng(decal, out + "/badges/shape_" + name + "_decal_" + std::to_string(d + 1) + ".png");
        }
    }
    // Ten crowns, one per rank level of a ten: four outlines, and from the fifth on a band under
    // them; the jewels grow in number with the level.
    for (int c = 0; c < 10; ++c) {
        Image crown(96, 64);
        // Cycles through the four outlines, so level 5 reuses that of level 1 and differs from it
        // by the band and the jewels.
        const int outline = c % 4;
        Sdf shape =
            outline == 0 ? CrownShape(48, 34, 70)
            : outline == 1
                ? Union(Polygon({{14, 50}, {14, 22}, {30, 36}, {48, 12}, {66, 36}, {82, 22}, {82, 50}}),
                        RoundRect(12, 46, 72, 10, 3))
            : outline == 2
                ? Union(Star(48, 28, 22, 10, 5), RoundRect(16, 44, 64, 12, 4))
                : Union(Polygon({{20, 52}, {26, 20}, {38, 34}, {48, 10}, {58, 34}, {70, 20}, {76, 52}}),
                        Circle(48, 10, 5));
        // Union takes copies of its arguments, so the new shape holds the old one and does not
        // refer to itself.
        if (c >= 4) shape = Union(shape, RoundRect(10, 54, 76, 8, 3));
        // With the band the shape ends at 54 + 8 = 62, so the gradient is stretched to that row.
        Glossy(crown, shape, Hex(0xf0f0f0), 8, c >= 4 ? 62.0f : 58.0f, 2);
        // Levels 1 to 10 get 1, 1, 2, 2, 4, 4, 5, 5, 6 and 6 jewels; the jump from 2 to 4 comes
        // with the band.
        const int jewels = 1 + c / 2 + (c >= 4 ? 1 : 0);
        for (int j = 0; j < jewels; ++j) {
            // Centres the row on x = 48 at a step of 11: six jewels run from 20.5 to 75.5. The
            // casts make the halving a float division.
            const float x = 48 + (static_cast<float>(j) - static_cast<float>(jewels - 1) / 2) * 11;
            crown.Fill(Circle(x, 48, 3), Hex(0xb0b4bc));
        }
        ok = ok && SavePng(crown, out + "/badges/crown_" + std::to_string(c + 1) + ".png");
    }
    // The position decides the file number, the first being icon_1, so inserting an icon in the
    // middle would renumber those after it.
    const std::vector<Sdf> icons = {
        Star(48, 50, 32, 13),
        Heart(48, 50, 64),
        Spade(48, 48, 64),
        Club(48, 48, 64),
        Diamond(48, 48, 64),
        CrownShape(48, 50, 64),
        Union(Segment({28, 74}, {70, 20}, 4), Segment({26, 52}, {48, 76}, 4)),          // sword
        Subtract(Circle(48, 48, 30), Circle(62, 40, 26)),                               // moon
        Polygon({{54, 12}, {26, 54}, {46, 54}, {38, 86}, {70, 40}, {50, 40}}),          // bolt
        Union(Circle(48, 48, 30), Star(48, 48, 40, 20, 8)),                             // sun
        Union(RoundRect(30, 20, 36, 56, 18), Polygon({{40, 74}, {56, 74}, {48, 88}})),  // drop
        Union(Union(Circle(36, 40, 14), Circle(60, 40, 14)),
              Polygon({{24, 48}, {72, 48}, {48, 80}})),  // leaf pair
    };
    for (size_t i = 0; i < icons.size(); ++i) {
        Image icon(96, 96);
        icon.Shadow(icons[i], 0, 2, 4, 0.3f);
        // White at the top to light grey, so a tint applied later still shows the shading.
        icon.Fill(icons[i], Vertical(10, White, 90, Hex(0xdadde3)));
        icon.Stroke(icons[i], Hex(0x9096a0), 2);
        ok = ok && SavePng(icon, out + "/badges/icon_" + std::to_string(i + 1) + ".png");
    }
    {
        Image none(S, S);
        Sdf shield = shapes[0].second;
        // Half transparent, so whatever lies behind the placeholder shows through it.
        none.Fill(shield, Hex(0x5a5f6a, 0.5f));
        none.Stroke(shield, Hex(0xc0c4cc), 3);
        DrawText(none, "?", Sans, 48, 64, 62, Hex(0xe0e3e8));
        ok = ok && SavePng(none, out + "/badges/no_clubhall.png");
    }
    return ok;
}

// Flags as stripes and simple shapes, named by the country code the accounts carry.
bool WriteFlags(const std::string& out) {
    const int FW = 96, FH = 64;
    const Rgba red = Hex(0xce1126), green = Hex(0x007a3d), black = Hex(0x111111), blue = Hex(0x0a3a8c);
    const Rgba maroon = Hex(0x8a1538), yellow = Hex(0xffce00);
    // Paints equal stripes from top to bottom.
    auto rows = [&](Image& f, std::vector<Rgba> bands) {
        const float h = FH / static_cast<float>(bands.size());
        // Each stripe is one pixel too tall and the next covers the excess. Without it, a border
        // that falls inside a pixel, such as 21.33 with three stripes, would leave a partly clear
        // seam. The sides run beyond the picture to keep soft edges out of it.
        for (size_t i = 0; i < bands.size(); ++i) f.Fill(RoundRect(-1, i * h, FW + 2, h + 1, 0), bands[i]);
    };
    auto columns = [&](Image& f, std::vector<Rgba> bands) {
        const float w = FW / static_cast<float>(bands.size());
        // The same overlap, applied to the right edge of upright stripes.
        for (size_t i = 0; i < bands.size(); ++i) f.Fill(RoundRect(i * w, -1, w + 1, FH + 2, 0), bands[i]);
    };
    auto hoist = [&](Image& f, Rgba c, float depth) {
        // A triangle with its base along the left side and its tip at the given depth, halfway
        // down.
        f.Fill(Polygon({{0, 0}, {depth, FH / 2.0f}, {0, FH}}), c);
    };
    auto crescent = [&](Image& f, float cx, float cy, float r, Rgba c, Rgba bg) {
        f.Fill(Circle(cx, cy, r), c);
        // The second disc, 0.8 r and shifted right by 0.3 r, cuts the crescent out of the first.
        // It reaches 1.1 r to the right, so the horns open that way, and leaves a thickness of 0.5
        // r at the left. It paints with bg and does not erase, so bg should match what lies
        // beneath.
        f.Fill(Circle(cx + r * 0.3f, cy, r * 0.8f), bg);
    };
    auto zigzag = [&](Image& f, Rgba c, float from) {
        std::vector<P> v{{from, 0}};
        // Ten corners from top to bottom, alternating between from and from + 10, about 7.1 pixels
        // apart. The first repeats the starting point; SegmentDistance handles that edge of no
        // length.
        for (int i = 0; i <= 9; ++i) v.push_back({from + (i % 2 ? 10.0f : 0.0f), i * FH / 9.0f});
        // The two right-hand corners close the area, so everything right of the teeth is filled.
        v.push_back({static_cast<float>(FW), static_cast<float>(FH)});
        v.push_back({static_cast<float>(FW), 0});
        f.Fill(Polygon(v), c);
    };
    struct F {
        const char* code;
        std::function<void(Image&)> draw;
    };
    // The lambdas hold references to the helpers and colours above, so the list is usable just
    // within this function. The code serves as the file name and as the sprite's key in the atlas.
    const std::vector<F> flags = {
        {"JO",
         [&](Image& f) {
             rows(f, {black, White, green});
             hoist(f, red, 44);
             f.Fill(Star(14, 32, 5, 2.2f, 7), White);
         }},
        {"PS",
         [&](Image& f) {
             rows(f, {black, White, green});
             hoist(f, red, 40);
         }},
        {"LB",
         [&](Image& f) {
             // Naming white twice gives four bands of 16 pixels, so the white part is twice as
             // tall as a red one.
             rows(f, {red, White, White, red});
             f.Fill(Polygon({{48, 18}, {62, 44}, {34, 44}}), green);
         }},
        {"EG",
         [&](Image& f) {
             rows(f, {red, White, black});
             f.Fill(Circle(48, 32, 7), Hex(0xc09300));
         }},
        {"SY",
         [&](Image& f) {
             rows(f, {red, White, black});
             f.Fill(Star(34, 32, 7, 3), green);
             f.Fill(Star(62, 32, 7, 3), green);
         }},
        {"IQ",
         [&](Image& f) {
             rows(f, {red, White, black});
             f.Fill(Star(48, 32, 6, 2.5f), green);
         }},
        {"YE",
         [&](Image& f) {
             rows(f, {red, White, black});
         }},
        {"SD",
         [&](Image& f) {
             rows(f, {red, White, black});
             hoist(f, green, 36);
         }},
        {"SA",
         [&](Image& f) {
             rows(f, {Hex(0x006c35)});
             f.Fill(Segment({24, 44}, {72, 44}, 2), White);
             f.Fill(RoundRect(26, 20, 44, 14, 4), Hex(0xffffff, 0.85f));
         }},
        {"AE",
         [&](Image& f) {
             rows(f, {green, White, black});
             // Painted after the rows, whose left ends it covers.
             f.Fill(RoundRect(-1, -1, 25, FH + 2, 0), red);
         }},
        {"KW",
         [&](Image& f) {
             rows(f, {green, White, red});
             f.Fill(Polygon({{0, 0}, {24, 21}, {24, 43}, {0, 64}}), black);
         }},
        {"QA",
         [&](Image& f) {
             rows(f, {White});
             zigzag(f, maroon, 28);
         }},
        {"BH",
         [&](Image& f) {
             rows(f, {White});
             zigzag(f, red, 28);
         }},
        {"OM",
         [&](Image& f) {
             rows(f, {White, red, green});
             f.Fill(RoundRect(-1, -1, 30, FH + 2, 0), red);
         }},
        {"LY",
         [&](Image& f) {
             // Black is named twice to make the middle band half the flag's height, and the
             // crescent on it is cut with black.
             rows(f, {red, black, black, green});
             crescent(f, 46, 32, 9, White, black);
             f.Fill(Star(54, 32, 4, 1.7f), White);
         }},
        {"TN",
         [&](Image& f) {
             rows(f, {red});
             f.Fill(Circle(48, 32, 18), White);
             // The crescent lies on the white disc, so it is cut with white and not with the
             // flag's red.
             crescent(f, 46, 32, 12, red, White);
         }},
        {"DZ",
         [&](Image& f) {
             columns(f, {Hex(0x006233), White});
             crescent(f, 48, 32, 14, red, White);
         }},
        {"MA",
         [&](Image& f) {
             rows(f, {Hex(0xc1272d)});
             // Strokes the star, so just its outline shows, 3 pixels wide.
             f.Stroke(Star(48, 32, 16, 6), Hex(0x006233), 3);
         }},
        {"TR",
         [&](Image& f) {
             rows(f, {Hex(0xe30a17)});
             crescent(f, 40, 32, 14, White, Hex(0xe30a17));
             f.Fill(Star(58, 32, 7, 3), White);
         }},
        {"US",
         [&](Image& f) {
             std::vector<Rgba> stripes;
             // Even stripes are red, so the first and the last of the thirteen both are.
             for (int i = 0; i < 13; ++i) stripes.push_back(i % 2 ? White : Hex(0xb22234));
             rows(f, stripes);
             // Ends at y = 34, close to the lower edge of the seventh stripe at 7 * 64 / 13 =
             // 34.5.
             f.Fill(RoundRect(-1, -1, 41, 35, 0), Hex(0x3c3b6e));
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 5; ++x) f.Fill(Circle(5 + x * 7.5f, 5 + y * 7.5f, 1.4f), White);
         }},
        {"GB",
         [&](Image& f) {
             rows(f, {Hex(0x012169)});
             // The order makes the pattern: wide white diagonals, narrow red ones on them, then
             // the white upright cross over both and the red cross on top. The third argument of
             // Segment is half the width, so these bars are 12 pixels wide.
             f.Fill(Union(Segment({0, 0}, {96, 64}, 6), Segment({96, 0}, {0, 64}, 6)), White);
             f.Fill(Union(Segment({0, 0}, {96, 64}, 2), Segment({96, 0}, {0, 64}, 2)), Hex(0xc8102e));
             f.Fill(Union(RoundRect(40, -1, 16, 66, 0), RoundRect(-1, 24, 98, 16, 0)), White);
             f.Fill(Union(RoundRect(44, -1, 8, 66, 0), RoundRect(-1, 28, 98, 8, 0)), Hex(0xc8102e));
         }},
        {"FR",
         [&](Image& f) {
             columns(f, {Hex(0x0055a4), White, Hex(0xef4135)});
         }},
        {"DE",
         [&](Image& f) {
             rows(f, {black, Hex(0xdd0000), yellow});
         }},
        {"_unknown",
         [&](Image& f) {
             rows(f, {Hex(0x8a9099)});
             DrawText(f, "?", Sans, 36, 48, 32, White);
         }},
    };
    (void)blue;
    bool ok = true;
    std::vector<Image> sheet;
    for (const F& flag : flags) {
        // The flag is drawn flat and square first, so the drawing code need not know about the
        // rounded corners.
        Image cloth(FW, FH);
        flag.draw(cloth);
        // Rounded corners, a light sheen and a thin edge.
        Image img(FW, FH);
        Sdf shape = RoundRect(1, 1, FW - 2, FH - 2, 6);
        for (int y = 0; y < FH; ++y)
            for (int x = 0; x < FW; ++x) {
                // The coverage formula of Image::Fill, used by hand because the colour comes from
                // another picture.
                const float cov = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                Rgba c = cloth.At(x, y);
                // Makes the cloth opaque, leaving the rounded outline alone to decide the
                // transparency.
                c.a = 1;
                img.BlendAt(x, y, c, cov);
            }
        img.Fill(shape, Vertical(0, Hex(0xffffff, 0.22f), FH, Hex(0x000000, 0.12f)));
        img.Stroke(shape, Hex(0x000000, 0.35f), 1.2f);
        ok = ok && SavePng(img, out + "/flags/" + flag.code + ".png");
        // Kept in the order of flags, since the atlas below pairs sheet[i] with flags[i].code. The
        // move comes after saving, as img is empty afterwards.
        sheet.push_back(std::move(img));
    }
    // The same flags on one sheet, the atlas "flags" whose sprites the country codes name.
    const int perRow = 8, sheetRows = static_cast<int>((sheet.size() + perRow - 1) / perRow);
    // The row count is rounded up so that a partly filled last row still gets its space. With 24
    // flags it is (24 + 7) / 8 = 3, making a sheet of 768 by 192.
    Image atlas(perRow * FW, sheetRows * FH);
    std::string json = "{\n  \"texture\": \"flags.png\",\n  \"sprites\": {\n";
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // Fills the rows from left to right: index 10 goes to column 2 of row 1, at x = 192 and y
        // = 64.
        const int x0 = static_cast<int>(i % perRow) * FW, y0 = static_cast<int>(i / perRow) * FH;
        for (int y = 0; y < FH; ++y)
            for (int x = 0; x < FW; ++x) atlas.At(x0 + x, y0 + y) = sheet[i].At(x, y);
        // The comma goes in front of each entry but the first, so none trails at the end, which
        // JSON forbids. The four numbers are x, y, width and height.
        json += std::string(i ? ",\n" : "") + "    \"" + flags[i].code + "\": [" + std::to_string(x0) + ", " +
                std::to_string(y0) + ", " + std::to_string(FW) + ", " + std::to_string(FH) + "]";
    }
    json += "\n  }\n}\n";
    ok = ok && SavePng(atlas, out + "/flags.png");
    // The stream does not create folders; the SavePng calls before it have made the output folder.
    std::ofstream file(out + "/flags.atlas.json", std::ios::binary | std::ios::trunc);
    file << json;
    // A stream that failed to open or write converts to false, so the result covers the JSON as
    // well as the pictures.
    return ok && static_cast<bool>(file);
}

// Panels and buttons drawn for nine-slicing: corners and edges fixed, the middle flat enough to
// stretch. Their borders (left, bottom, right, top in pixels) go to "ui/slices.json".
bool WritePanelsAndButtons(const std::string& out) {
    bool ok = true;
    std::string slices = "{\n";
    auto addSlice = [&](const std::string& name, int border) {
        // The text starts as a brace and a newline, two characters, so a longer one already holds
        // an entry and needs a comma first. The same border is written four times, for the four
        // sides.
        slices += (slices.size() > 2 ? ",\n" : "") + std::string("  \"ui/") + name + "\": [" +
                  std::to_string(border) + ", " + std::to_string(border) + ", " + std::to_string(border) +
                  ", " + std::to_string(border) + "]";
    };
    const std::pair<const char*, std::pair<unsigned, unsigned>> panels[] = {
        {"panel_dark", {0x2a2f3d, 0x151922}},
        {"panel_light", {0xfaf6ec, 0xe6dcc6}},
        {"panel_wood", {0x8a5a33, 0x5e3a1e}}};
    for (const auto& [name, colours] : panels) {
        Image img(96, 96);
        Sdf outer = RoundRect(4, 3, 88, 88, 18);
        img.Shadow(outer, 0, 3, 6, 0.45f);
        img.Fill(outer, Gold);
        img.Fill(RoundRect(4, 3, 88, 44, 18), Hex(0xfff0b0, 0.35f));
        // Inset by 5 from the golden shape, which leaves a rim of that width. The radius is
        // smaller by 5 as well, so the corners stay concentric.
        Sdf inner = RoundRect(9, 8, 78, 78, 13);
        img.Fill(inner, Vertical(8, Hex(colours.first), 40, Hex(colours.second)));
        // From y = 40 down the panel has one flat colour, where stretching leaves no visible
        // bands.
        img.Fill(RoundRect(9, 40, 78, 46, 13), Hex(colours.second));
        img.Stroke(inner, Hex(0x000000, 0.35f), 1.5f);
        img.Stroke(outer, Hex(0x6b4a0c), 1.5f);
        ok = ok && SavePng(img, out + "/ui/" + name + ".png");
        // 32 of 96 pixels leaves a middle third to stretch. The corners curve until 4 + 18 = 22
        // pixels from the side, well inside the fixed part.
        addSlice(name, 32);
    }
    const std::pair<const char*, unsigned> styles[] = {
        {"primary", 0x2e9a4f}, {"secondary", 0x3a6fd0}, {"danger", 0xc8323a}, {"gold", 0xe0a81e}};
    // The positions matter: the tests on s below treat 1 as hover, 2 as pressed and 3 as disabled.
    const char* states[4] = {"normal", "hover", "pressed", "disabled"};
    for (const auto& [style, colour] : styles)
        for (int s = 0; s < 4; ++s) {
            Image img(96, 64);
            Rgba c = Hex(colour);
            if (s == 1) c = Shade(c, 1.15f);
            if (s == 2) c = Shade(c, 0.82f);
            if (s == 3) {
                // A weighted brightness in which green counts most. The green of the primary style
                // gives about 0.44; mixed half and half with the mid grey of 0.54, it ends near
                // 0.49.
                const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                c = Mix({grey, grey, grey, 1}, Hex(0x8a8a8a), 0.5f);
            }
            // The face is 53 pixels tall either way. Normally it spans y = 3 to 56 above a base
            // ending at 59, so a darker lip of 3 pixels shows; pressed, it spans 6 to 59 and the
            // lip disappears.
            const float drop = s == 2 ? 1 : 4;  // a pressed button sits lower
            const float top = s == 2 ? 6 : 3;
            Sdf base = RoundRect(3, top + 2, 90, 56 - top + 1, 16);
            img.Shadow(base, 0, 2, 4, s == 3 ? 0.2f : 0.4f);
            img.Fill(base, Shade(c, 0.6f));
            Sdf face = RoundRect(3, top, 90, 56 - top - drop + 4, 16);
            img.Fill(face, Vertical(top, Shade(c, 1.3f), 58 - drop, Shade(c, 0.92f)));
            img.Fill(Intersect(face, RoundRect(3, top, 90, (56 - top) / 2, 16)),
                     Hex(0xffffff, s == 3 ? 0.08f : 0.18f));
            img.Stroke(face, Shade(c, 0.55f), 1.5f);
            // Hover adds a light ring just inside the dark edge, on top of the brighter colour.
            if (s == 1) img.Stroke(Grow(face, -2.5f), Hex(0xffffff, 0.55f), 1.5f);
            const std::string name = std::string("button_") + style + "_" + states[s];
            ok = ok && SavePng(img, out + "/ui/" + name + ".png");
            // The corners end at most 6 + 16 = 22 pixels from a side, so 24 keeps them out of the
            // stretched part. Of the height of 64, 16 pixels remain to stretch.
            addSlice(name, 24);
        }
    slices += "\n}\n";
    // The ui folder exists by now, because saving the pictures above created it.
    std::ofstream json(out + "/ui/slices.json", std::ios::binary | std::ios::trunc);
    json << slices;
    return ok && static_cast<bool>(json);
}

// Twelve players' faces: skin, hair, clothes, background and a few things worn, all from a table.
bool WriteAvatars(const std::string& out) {
    struct Look {
        unsigned background, skin, hair, shirt;
        int hairStyle;  // 0 short, 1 long, 2 bald, 3 headscarf, 4 keffiyeh, 5 curly
        bool beard, glasses;
    };
    // The columns follow the fields of Look: background, skin, hair, shirt, hair style, beard,
    // glasses. The row number plus one is the number in the file name.
    const Look looks[12] = {
        {0x5b8def, 0xe8b98f, 0x3b2414, 0x2a5db0, 0, false, false},
        {0xef8a5b, 0xc68a5c, 0x121212, 0xb02a3a, 0, true, false},
        {0x57c785, 0xf1cfa8, 0x9c5a22, 0x2e8b57, 1, false, false},
        {0xb07ae8, 0x8d5a3b, 0x2b2b2b, 0x7a3db0, 5, false, true},
        {0xf2c94c, 0xe0ac7e, 0x1a1a1a, 0x334455, 3, false, false},
        {0x56ccf2, 0xd9a066, 0x444444, 0xffffff, 4, true, false},
        {0xeb5757, 0xf3d2b3, 0xd9b25c, 0x2d9cdb, 1, false, true},
        {0x6fcf97, 0xa86b45, 0x101010, 0xf2994a, 2, true, true},
        {0x9b51e0, 0xeac0a0, 0x5a3215, 0x219653, 0, false, true},
        {0x2d9cdb, 0x7a4a2e, 0x0c0c0c, 0xeb5757, 5, true, false},
        {0xf2994a, 0xf6dcc2, 0x7b3f1a, 0x6b4ca0, 3, false, true},
        {0x27ae60, 0xcf9a6c, 0x3a3a3a, 0x2f3b52, 2, false, false},
    };
    bool ok = true;
    for (int i = 0; i < 12; ++i) {
        const Look& l = looks[i];
        Image img(256, 256);
        Sdf disc = Circle(128, 128, 124);
        img.Fill(disc, Radial(128, 90, 180, Shade(Hex(l.background), 1.3f), Shade(Hex(l.background), 0.8f)));
        const Rgba skin = Hex(l.skin), hair = Hex(l.hair), shirt = Hex(l.shirt);
        // Trims parts that would stick out of the round background, such as the shoulders.
        auto clipped = [&](const Sdf& s) { return Intersect(s, disc); };
        // Long hair is painted in two parts: this one behind the shoulders and head, and the
        // fringe once the head is there.
        if (l.hairStyle == 1) img.Fill(clipped(RoundRect(52, 70, 152, 150, 60)), hair);
        // The back of the headscarf; the front follows after the head. The shirt's colour serves
        // to tell the two rows with a scarf apart, and the same choice is repeated there, so both
        // have to change together.
        if (l.hairStyle == 3)
            img.Fill(clipped(Ellipse(128, 128, 86, 100)), Hex(l.shirt == 0x334455 ? 0x8e3b5e : 0x3b6e8e));
        // Shoulders and neck.
        img.Fill(clipped(Ellipse(128, 262, 100, 70)),
                 Vertical(200, Shade(shirt, 1.15f), 256, Shade(shirt, 0.8f)));
        // The neck reaches up under the head, which is painted later, and is a little darker as if
        // in its shade.
        img.Fill(RoundRect(110, 160, 36, 40, 12), Shade(skin, 0.88f));
        // Head, ears and face.
        img.Fill(Circle(62, 122, 12), Shade(skin, 0.92f));
        // The ears go before the head, whose edges at x = 64 and 192 cover their inner parts.
        img.Fill(Circle(194, 122, 12), Shade(skin, 0.92f));
        Sdf head = Ellipse(128, 118, 64, 76);
        img.Fill(head, Radial(118, 100, 90, Shade(skin, 1.08f), Shade(skin, 0.9f)));
        // Cutting a lower ellipse out of a higher one leaves a cap over the forehead: on the
        // middle line the hair runs from y = 84 - 50 = 34 to 126 - 54 = 72.
        if (l.hairStyle == 0) img.Fill(Subtract(Ellipse(128, 84, 68, 50), Ellipse(128, 126, 62, 54)), hair);
        // The ellipse cut away is moved 12 pixels to the right, which makes the fringe uneven,
        // like a side parting.
        if (l.hairStyle == 1) img.Fill(Subtract(Ellipse(128, 80, 68, 44), Ellipse(140, 116, 60, 44)), hair);
        // Curls are nine overlapping discs from x = 72 to 184, their height varied by up to 10
        // pixels through the sine.
        if (l.hairStyle == 5)
            for (int k = 0; k < 9; ++k)
                img.Fill(Circle(72 + k * 14.0f, 62 + 10 * std::abs(std::sin(k * 0.7f)), 16), hair);
        // The scarf's front is a large ellipse with an opening for the face, so it covers the ears
        // and the rim of the head.
        if (l.hairStyle == 3)
            img.Fill(Subtract(Ellipse(128, 110, 80, 96), Ellipse(128, 128, 54, 64)),
                     Hex(l.shirt == 0x334455 ? 0x8e3b5e : 0x3b6e8e));
        if (l.hairStyle == 4) {
            // The cloth is cut the same way, and two dark bands across the brow are laid on it as
            // the cord.
            img.Fill(Subtract(Ellipse(128, 98, 80, 74), Ellipse(128, 132, 60, 62)), White);
            img.Fill(RoundRect(56, 52, 144, 12, 6), Hex(0x222222));
            img.Fill(RoundRect(58, 66, 140, 5, 2.5f), Hex(0x222222));
        }
        // Eyes, brows, nose, mouth.
        for (float x : {104.0f, 152.0f}) {
            // The two centres, 104 and 152, lie 24 pixels either side of the face's middle at 128.
            // White, iris and glint follow in that order, each on top of the last.
            img.Fill(Ellipse(x, 118, 10, 8), White);
            img.Fill(Circle(x + 1, 119, 5), Hex(0x2b1a0e));
            img.Fill(Circle(x + 3, 117, 1.6f), White);
            // The brows take the hair colour, so that entry of the table matters even for bald or
            // covered heads.
            img.Fill(Segment({x - 11, 102}, {x + 11, 100}, 2.5f), Shade(hair, 0.9f));
        }
        img.Fill(Polyline({{128, 124}, {122, 146}, {132, 148}}, 2), Shade(skin, 0.75f));
        // The beard is the part of the head below y = 140, so it follows the jaw exactly. Its
        // opening, 20 by 10, is slightly larger than the mouth's ellipse and leaves a rim of skin.
        if (l.beard)
            img.Fill(Subtract(Intersect(head, RoundRect(60, 140, 136, 80, 0)), Ellipse(128, 162, 20, 10)),
                     Shade(hair, 1.05f));
        // Cutting a higher ellipse out of this one leaves a smile: on the middle line it runs from
        // y = 156 + 8 = 164 to 162 + 9 = 171.
        img.Fill(Subtract(Ellipse(128, 162, 18, 9), Ellipse(128, 156, 20, 8)), Hex(0xa8323a));
        if (l.glasses) {
            // The lenses span x = 87 to 121 and 135 to 169, and the bridge below joins them from
            // 121 to 135. They come after the eyes so the frames lie on top.
            for (float x : {104.0f, 152.0f}) img.Stroke(RoundRect(x - 17, 106, 34, 26, 8), Hex(0x1a1a1a), 3);
            img.Fill(Segment({121, 116}, {135, 116}, 1.5f), Hex(0x1a1a1a));
        }
        // The ring is drawn last to cover the edge where clothes and hair were trimmed.
        img.Stroke(disc, Hex(0xffffff, 0.85f), 5);
        char name[32];
        // Two digits keep the names in order when sorted, avatar_01 to avatar_12. The longest text
        // is 22 characters and a terminator, which fits the buffer.
        std::snprintf(name, sizeof name, "/avatars/avatar_%02d.png", i + 1);
        ok = ok && SavePng(img, out + name);
    }
    return ok;
}

}  // namespace

bool WriteTableArt(const std::string& out) {
    // The groups run in this order and the first failure stops the rest, so a false result can
    // leave just part of the art written.
    return WriteContracts(out) && WriteDeclarations(out) && WriteMedals(out) && WriteCoinsAndGems(out) &&
           WriteRankBadges(out) && WriteBadgeElements(out) && WriteFlags(out) && WritePanelsAndButtons(out) &&
           WriteAvatars(out);
}

}  // namespace artgen

/*
 * Builds the triangle lists for sliced, tiled and partly filled images and for the shine band. The
 * functions append to the caller's list, three vertices per triangle, with positions in the space
 * of the given rectangle and texture coordinates from 0 to 1 across the sprite. Radial fills and
 * the shine are worked out in the unit square and mapped onto the rectangle by At, so their angles
 * stretch with its proportions. Image::Draw passes a local rectangle and transforms the vertices
 * afterwards.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace oudiro::ImageGeometry {

namespace {

constexpr float Pi = 3.14159265358979323846f;

// A point of the unit square as a vertex of `r`.
DrawVertex At(const Rect& r, Vector2 uv) {
    return {{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv};
}

// The corners must come in order around the quad, since both triangles share the diagonal from p0
// to p2.
void Quad(std::vector<DrawVertex>& out, DrawVertex p0, DrawVertex p1, DrawVertex p2, DrawVertex p3) {
    out.insert(out.end(), {p0, p1, p2, p0, p2, p3});
}

// A convex polygon as a fan of triangles.
void Fan(std::vector<DrawVertex>& out, const std::vector<DrawVertex>& polygon) {
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        out.insert(out.end(), {polygon[0], polygon[i], polygon[i + 1]});
}

// Where a ray from `c` inside the unit square leaves it.
Vector2 Exit(Vector2 c, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    // A ray along an edge gets a tiny stray component from cos or sin. From corner (0, 0) that
    // could give a distance of 0 and collapse the sector, so components this small are ignored.
    constexpr float eps = 1e-6f;
    float t = 1e9f;
    if (dx > eps) t = std::min(t, (1 - c.x) / dx);
    if (dx < -eps) t = std::min(t, -c.x / dx);
    if (dy > eps) t = std::min(t, (1 - c.y) / dy);
    if (dy < -eps) t = std::min(t, -c.y / dy);
    // The smallest distance is the first side met. Clamping removes rounding that would put the
    // point just outside the square.
    return {std::clamp(c.x + t * dx, 0.0f, 1.0f), std::clamp(c.y + t * dy, 0.0f, 1.0f)};
}

// The sector of the unit square seen from `c`, from `start` (radians) sweeping `sweep` (signed).
void Sector(const Rect& r, Vector2 c, float start, float sweep, std::vector<DrawVertex>& out) {
    if (sweep == 0) return;
    const float dir = sweep > 0 ? 1.0f : -1.0f;
    const float span = std::abs(sweep);
    struct Corner {
        float offset;
        Vector2 p;
    };
    std::vector<Corner> corners;
    for (Vector2 p : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        // A centre lying on a corner has no direction to that corner, and it is already the
        // polygon's first point.
        if ((p - c).Magnitude() < 1e-6f) continue;
        float off = (std::atan2(p.y - c.y, p.x - c.x) - start) * dir;
        // Brings the angle from the start, measured along the sweep, into one turn. fmod keeps the
        // sign, so a negative remainder gets a full turn added.
        off = std::fmod(off, 2 * Pi);
        if (off < 0) off += 2 * Pi;
        // Corners right at either end are left out because Exit supplies those points itself.
        if (off > 1e-5f && off < span - 1e-5f) corners.push_back({off, p});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.offset < b.offset; });
    // The fan starts at the centre, which also holds for sweeps beyond a half turn. Half of a
    // clockwise Radial360 from the bottom runs centre, (0.5, 0), (0, 0), (0, 1), (0.5, 1): three
    // triangles covering the left half.
    std::vector<DrawVertex> polygon{At(r, c), At(r, Exit(c, start))};
    for (const Corner& k : corners) polygon.push_back(At(r, k.p));
    polygon.push_back(At(r, Exit(c, start + sweep)));
    Fan(out, polygon);
}

// Sutherland-Hodgman against one side of the unit square: keeps points with sign * (axis - at) <= 0.
std::vector<Vector2> ClipSide(const std::vector<Vector2>& in, int axis, float at, float sign) {
    std::vector<Vector2> out;
    auto inside = [&](Vector2 p) { return sign * ((axis == 0 ? p.x : p.y) - at) <= 0; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vector2 p = in[i], q = in[(i + 1) % in.size()];
        const bool pin = inside(p), qin = inside(q);
        if (pin) out.push_back(p);
        if (pin != qin) {
            const float pv = axis == 0 ? p.x : p.y, qv = axis == 0 ? q.x : q.y;
            // The ends lie on different sides here, so the divisor is not zero. From x -0.2 to 0.2
            // against 0, the fraction is 0.2 / 0.4 = 0.5.
            out.push_back(Vector2::Lerp(p, q, (at - pv) / (qv - pv)));
        }
    }
    return out;
}

}  // namespace

void Sliced(const Rect& r, const Sprite& s, float borderScale, bool fillCenter,
            std::vector<DrawVertex>& out) {
    const float sw = s.rect.width, sh = s.rect.height;
    if (sw <= 0 || sh <= 0) return;
    float left = s.borderLeft * borderScale, right = s.borderRight * borderScale;
    float bottom = s.borderBottom * borderScale, top = s.borderTop * borderScale;
    // Borders that do not fit shrink in proportion.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 30 in a width of 40 become 20 each, and the middle column then has no
        // width left to draw.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts come from the sprite's own borders, not the scaled ones: a shrunken border
    // still shows its whole strip. A border of 10 on a sprite 50 wide cuts at 0.2.
    const float us[4] = {0, s.borderLeft / sw, 1 - s.borderRight / sw, 1};
    const float vs[4] = {0, s.borderBottom / sh, 1 - s.borderTop / sh, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            Quad(out, {{xs[i], ys[j]}, {us[i], vs[j]}}, {{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}},
                 {{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}}, {{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}});
        }
}

void Tiled(const Rect& r, Vector2 tile, std::vector<DrawVertex>& out) {
    if (tile.x <= 0 || tile.y <= 0 || r.width <= 0 || r.height <= 0) return;
    // A tiny tile over a large rectangle would make millions of triangles: grow the tile instead.
    constexpr float MaxTiles = 4096;
    const float count = std::ceil(r.width / tile.x) * std::ceil(r.height / tile.y);
    // Both sides grow by the square root, so the count falls by about the full ratio: 16384 tiles
    // double the tile size and leave about 4096.
    if (count > MaxTiles) tile = tile * std::sqrt(count / MaxTiles);
    // The small margin stops rounding from adding a sliver of a tile at the far side.
    for (float y = r.y; y < r.yMax() - 1e-4f; y += tile.y) {
        const float y1 = std::min(y + tile.y, r.yMax());
        const float v1 = (y1 - y) / tile.y;
        for (float x = r.x; x < r.xMax() - 1e-4f; x += tile.x) {
            const float x1 = std::min(x + tile.x, r.xMax());
            // A cut tile shows only part of the sprite: width 25 with tiles of 10 ends in a piece
            // 5 wide, with u up to 0.5.
            const float u1 = (x1 - x) / tile.x;
            Quad(out, {{x, y}, {0, 0}}, {{x1, y}, {u1, 0}}, {{x1, y1}, {u1, v1}}, {{x, y1}, {0, v1}});
        }
    }
}

void Filled(const Rect& r, int method, int origin, float amount, bool clockwise,
            std::vector<DrawVertex>& out) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // A negative origin would give a negative remainder and index before the start of the tables
    // below.
    origin = std::max(0, origin);
    switch (method) {
        case 0: {  // horizontal
            // An odd origin fills from the far side: an amount of 0.25 covers 0.75 to 1.
            const float u0 = origin % 2 ? 1 - amount : 0, u1 = origin % 2 ? 1 : amount;
            Quad(out, At(r, {u0, 0}), At(r, {u1, 0}), At(r, {u1, 1}), At(r, {u0, 1}));
            return;
        }
        case 1: {  // vertical
            const float v0 = origin % 2 ? 1 - amount : 0, v1 = origin % 2 ? 1 : amount;
            Quad(out, At(r, {0, v0}), At(r, {1, v0}), At(r, {1, v1}), At(r, {0, v1}));
            return;
        }
        case 2: {  // radial 90 about a corner; the sweep covers the quarter facing inwards
            static const Vector2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float inward[4] = {45, -45, -135, 135};
            const float mid = inward[origin % 4] * Pi / 180, half = Pi / 4;
            // Clockwise sweeps start at the quarter's counter-clockwise end and run back. From the
            // bottom-left corner that is 90 degrees down towards 0, and an amount of 0.5 ends on
            // the rectangle's diagonal whatever its proportions.
            const float start = clockwise ? mid + half : mid - half;
            Sector(r, corner[origin % 4], start, (clockwise ? -1 : 1) * amount * Pi / 2, out);
            return;
        }
        case 3: {  // radial 180 about the middle of an edge
            static const Vector2 centre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90, 0, -90, 180};
            const float mid = inward[origin % 4] * Pi / 180, half = Pi / 2;
            const float start = clockwise ? mid + half : mid - half;
            Sector(r, centre[origin % 4], start, (clockwise ? -1 : 1) * amount * Pi, out);
            return;
        }
        default: {  // radial 360 about the centre, starting towards the origin's side
            static const float startAt[4] = {-90, 0, 90, 180};
            Sector(r, {0.5f, 0.5f}, startAt[origin % 4] * Pi / 180, (clockwise ? -1 : 1) * amount * 2 * Pi,
                   out);
            return;
        }
    }
}

void Shine(const Rect& r, float location, float width, float angleDegrees, std::vector<DrawVertex>& out) {
    if (r.width <= 0 || r.height <= 0 || width <= 0) return;
    // Horizontal lean over the full height, as a fraction of the width.
    const float lean = std::tan(std::clamp(angleDegrees, -80.0f, 80.0f) * Pi / 180) * r.height / r.width;
    const float reach = width / 2 + std::abs(lean) / 2;
    // The centre travels from one reach before the left side to one reach past the right, so the
    // leaning band is just outside at both ends. With width 0.2 and lean 0.5 the reach is 0.35,
    // and the centre runs from -0.35 to 1.35.
    const float c = -reach + std::clamp(location, 0.0f, 1.0f) * (1 + 2 * reach);
    std::vector<Vector2> band{{c - width / 2 - lean / 2, 0},
                              {c + width / 2 - lean / 2, 0},
                              {c + width / 2 + lean / 2, 1},
                              {c - width / 2 + lean / 2, 1}};
    // Cutting in the unit square keeps both the positions inside the rectangle and the texture
    // coordinates inside the sprite. A band wholly outside loses its points and adds nothing.
    band = ClipSide(band, 0, 0, -1);
    band = ClipSide(band, 0, 1, 1);
    band = ClipSide(band, 1, 0, -1);
    band = ClipSide(band, 1, 1, 1);
    if (band.size() < 3) return;
    std::vector<DrawVertex> polygon;
    for (Vector2 p : band) polygon.push_back(At(r, p));
    Fan(out, polygon);
}

}  // namespace oudiro::ImageGeometry

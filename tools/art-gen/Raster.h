#pragma once

// A small anti-aliased rasteriser for the generated art: shapes as signed distances (negative
// inside, in pixels), filled with a colour or a gradient, blended over straight RGBA. Everything is
// plain float arithmetic on fixed inputs, so the same build gives the same bytes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(unsigned rgb, float alpha = 1);
Rgba Mix(Rgba p, Rgba q, float t);
Rgba Shade(Rgba c, float factor);  // <1 darker, >1 lighter

struct P {
    float x = 0, y = 0;
};

// Distance functions (y grows downwards, as in the picture).
using Sdf = std::function<float(float, float)>;
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf RoundRect(float x, float y, float w, float h, float radius);
Sdf Segment(P a, P b, float halfWidth);
Sdf Polyline(const std::vector<P>& points, float halfWidth);
Sdf Polygon(std::vector<P> points);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);  // positive: larger
// The shape drawn in a frame centred on (cx, cy), scaled by `scale` and turned by `angle` radians;
// `shape` is given in its own unit coordinates.
Sdf Place(Sdf shape, float cx, float cy, float scale, float angle = 0);

using Paint = std::function<Rgba(float, float)>;
Paint Solid(Rgba c);
Paint Vertical(float y0, Rgba top, float y1, Rgba bottom);
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer);

// The pixels a shape may touch; the whole picture when empty.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};
inline Box Around(float cx, float cy, float radius) {
    return {static_cast<int>(cx - radius) - 2, static_cast<int>(cy - radius) - 2,
            static_cast<int>(cx + radius) + 3, static_cast<int>(cy + radius) + 3};
}

class Image {
public:
    Image(int width, int height, Rgba background = {0, 0, 0, 0});
    int Width() const { return w; }
    int Height() const { return h; }
    void Fill(const Sdf& shape, const Paint& paint, float opacity = 1, Box box = {});
    void Fill(const Sdf& shape, Rgba colour, float opacity = 1, Box box = {}) {
        Fill(shape, Solid(colour), opacity, box);
    }
    // The shape's edge, `width` pixels wide, centred on it.
    void Stroke(const Sdf& shape, Rgba colour, float width, Box box = {});
    // A soft dark copy of the shape below what is there, for a drop shadow.
    void Shadow(const Sdf& shape, float dx, float dy, float blur, float opacity);
    // Another picture drawn over this one at (x, y).
    void Draw(const Image& other, int x, int y, float opacity = 1);
    // Turned half a turn about the centre, the top half onto the bottom (court cards).
    void MirrorTopHalfToBottom();
    Rgba& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Rgba& At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    void BlendAt(int x, int y, Rgba c, float coverage);
    // Straight 8-bit RGBA rows, top first.
    std::vector<unsigned char> Bytes() const;

private:
    int w, h;
    std::vector<Rgba> px;
};

// Text in a TrueType font, blended over the picture centred on (cx, cy).
bool InitText();
// Closes the fonts and the font renderer at the end of the run.
void ShutdownText();
void DrawText(Image& image, const std::string& utf8, const std::string& fontFile, int pixelSize, float cx,
              float cy, Rgba colour, bool rotateHalfTurn = false);

bool SavePng(const Image& image, const std::string& path);

}  // namespace artgen

/*
 * Turns shapes given as distance functions into blended RGBA pixels and writes them out as PNG
 * pictures. The shape and paint functions return closures holding copies of their parameters, and
 * combining shapes nests those closures. Image::Fill calls them at pixel centres, turns distance
 * into coverage and hands it to BlendAt; Stroke goes through Fill, while Shadow, Draw and DrawText
 * call BlendAt themselves. Text needs InitText first, and the fonts it opens stay in one shared
 * map until ShutdownText.
 */
#include "Raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>

namespace artgen {

Rgba Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Rgba Mix(Rgba p, Rgba q, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Rgba Shade(Rgba c, float f) {
    // Darkening scales the channels, while lightening moves them towards white: with a factor of
    // 1.25 a channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55. Alpha is kept.
    if (f < 1) return {c.r * f, c.g * f, c.b * f, c.a};
    const float t = f - 1;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
    // A close approximation, exact on the axes; fine for edges a pixel wide.
    return [=](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        const float k = std::hypot(nx, ny);
        // At the exact centre the gradient below is zero too, so the division would give no
        // number.
        if (k == 0) return -std::min(rx, ry);
        const float grad = std::hypot(nx / rx, ny / ry);
        // On the x axis this reduces to |x - cx| - rx, the true distance.
        return (k - 1) * k / grad;
    };
}

Sdf RoundRect(float x, float y, float w, float h, float radius) {
    // hx and hy are the half sizes of the inner rectangle holding the corner centres; growing that
    // by the radius gives the rounded outline.
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](float px, float py) {
        const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

namespace {
float SegmentDistance(P a, P b, float x, float y) {
    const float bax = b.x - a.x, bay = b.y - a.y, pax = x - a.x, pay = y - a.y;
    const float len = bax * bax + bay * bay;
    // A segment of zero length is treated as the point a, which avoids dividing zero by zero.
    const float t = len > 0 ? std::clamp((pax * bax + pay * bay) / len, 0.0f, 1.0f) : 0;
    return std::hypot(pax - bax * t, pay - bay * t);
}
}  // namespace

Sdf Segment(P a, P b, float halfWidth) {
    return [=](float x, float y) { return SegmentDistance(a, b, x, y) - halfWidth; };
}

Sdf Polyline(const std::vector<P>& points, float halfWidth) {
    return [=](float x, float y) {
        // With fewer than two points the distance stays huge, so nothing is drawn.
        float d = 1e9f;
        for (size_t i = 1; i < points.size(); ++i)
            d = std::min(d, SegmentDistance(points[i - 1], points[i], x, y));
        return d - halfWidth;
    };
}

Sdf Polygon(std::vector<P> v) {
    return [v = std::move(v)](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, which closes the outline without
        // repeating the first.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            d = std::min(d, SegmentDistance(v[j], v[i], x, y));
            // Even-odd test: a ray is checked against the edges and each crossing flips the state.
            // The first condition also rules out level edges, so the division by their height
            // cannot be by zero.
            if ((v[i].y > y) != (v[j].y > y) &&
                x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Grow(Sdf a, float by) {
    // A negative amount shrinks the shape: -7 moves the edge 7 pixels inwards.
    return [=](float x, float y) { return a(x, y) - by; };
}

Sdf Place(Sdf shape, float cx, float cy, float scale, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return [=](float x, float y) {
        // The pixel is carried back into the shape's own frame, so scale must not be zero.
        // Multiplying the result by scale turns it into pixels again, which keeps edges one pixel
        // soft at any size.
        const float dx = (x - cx) / scale, dy = (y - cy) / scale;
        return shape(dx * c + dy * s, -dx * s + dy * c) * scale;
    };
}

Paint Solid(Rgba c) {
    return [=](float, float) { return c; };
}
Paint Vertical(float y0, Rgba top, float y1, Rgba bottom) {
    // Rows beyond y0 and y1 take the end colours because Mix clamps. The two must differ.
    return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return Mix(inner, outer, std::hypot(x - cx, y - cy) / r); };
}

Image::Image(int width, int height, Rgba background)
    : w(width), h(height), px(static_cast<size_t>(width) * height, background) {}

void Image::BlendAt(int x, int y, Rgba c, float coverage) {
    // Pixels outside the picture are ignored, so shapes and text may run over the edge.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = At(x, y);
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    // Colours are stored without alpha multiplied in, hence the division. Half-opaque red on an
    // empty pixel gives 0.5 / 0.5 = 1, still full red, not a darkened one.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Image::Fill(const Sdf& shape, const Paint& paint, float opacity, Box box) {
    if (box.Empty()) box = {0, 0, w, h};
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, h); ++y)
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, w); ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // An edge through the pixel's centre gives half coverage; half a pixel further in
            // gives full coverage, half a pixel out none.
            const float coverage = std::clamp(0.5f - shape(fx, fy), 0.0f, 1.0f);
            if (coverage > 0) BlendAt(x, y, paint(fx, fy), coverage * opacity);
        }
}

void Image::Stroke(const Sdf& shape, Rgba colour, float width, Box box) {
    // The absolute distance makes a band around the edge, half the width on either side. Capturing
    // by reference is enough because Fill is done with the lambda before it returns.
    Fill([&](float x, float y) { return std::abs(shape(x, y)) - width / 2; }, Solid(colour), 1, box);
}

void Image::Shadow(const Sdf& shape, float dx, float dy, float blur, float opacity) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampling back by the offset moves the shadow forward by it.
            const float d = shape(x + 0.5f - dx, y + 0.5f - dy);
            // The fade runs from blur / 2 inside the edge to blur / 2 outside. Squaring t thins it
            // further: at the edge t is 0.5, so a quarter of the opacity.
            const float t = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
            if (t > 0) BlendAt(x, y, {0, 0, 0, 1}, t * t * opacity);
        }
}

void Image::Draw(const Image& other, int ox, int oy, float opacity) {
    for (int y = 0; y < other.h; ++y)
        for (int x = 0; x < other.w; ++x) BlendAt(ox + x, oy + y, other.At(x, y), opacity);
}

void Image::MirrorTopHalfToBottom() {
    // Reads come from the upper half and writes go to the lower one, so no source pixel is
    // overwritten first. An odd height leaves the middle row alone.
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x) At(w - 1 - x, h - 1 - y) = At(x, y);
}

std::vector<unsigned char> Image::Bytes() const {
    std::vector<unsigned char> out;
    out.reserve(px.size() * 4);
    auto b = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Rgba& p : px) {
        out.push_back(b(p.r));
        out.push_back(b(p.g));
        out.push_back(b(p.b));
        out.push_back(b(p.a));
    }
    return out;
}

namespace {
// Opened once per font and size for the run.
std::map<std::pair<std::string, int>, TTF_Font*>& Fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    return fonts;
}
}  // namespace

bool InitText() {
    return TTF_WasInit() || TTF_Init() == 0;
}

void ShutdownText() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : Fonts())
        if (font) TTF_CloseFont(font);
    Fonts().clear();
    TTF_Quit();
    SDL_Quit();
}

void DrawText(Image& image, const std::string& utf8, const std::string& fontFile, int pixelSize, float cx,
              float cy, Rgba colour, bool rotateHalfTurn) {
    // Looking up a new key creates a null entry; the reference then stores the opened font in the
    // map for later calls.
    TTF_Font*& font = Fonts()[{fontFile, pixelSize}];
    if (!font) font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    // In this format the bytes lie in the order R, G, B, A on any machine, so byte 3 is the alpha
    // read below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return;
    // The ink's box, so the glyphs (not the line's ascent and descent) sit on the centre.
    int minY = s->h, maxY = -1;
    const auto* pixels = static_cast<const unsigned char*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pixels[y * s->pitch + x * 4 + 3]) {
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxY >= 0) {
        // Ink in rows 5 to 24 has its middle at (5 + 24 + 1) / 2 = 15, and that row is placed on
        // cy.
        const float ox = cx - s->w / 2.0f, oy = cy - (minY + maxY + 1) / 2.0f;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const float a = pixels[y * s->pitch + x * 4 + 3] / 255.0f;
                if (a <= 0) continue;
                int tx = static_cast<int>(std::lround(ox)) + x, ty = static_cast<int>(std::lround(oy)) + y;
                if (rotateHalfTurn) {
                    // The extra 1 accounts for pixels being named by their left edge: about cx =
                    // 178, pixel 170 lands on 185, so the centres 170.5 and 185.5 mirror exactly.
                    tx = static_cast<int>(std::lround(2 * cx)) - 1 - tx;
                    ty = static_cast<int>(std::lround(2 * cy)) - 1 - ty;
                }
                image.BlendAt(tx, ty, colour, a);
            }
    }
    SDL_FreeSurface(s);
}

bool SavePng(const Image& image, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<unsigned char> bytes = image.Bytes();
    // The surface borrows the memory of bytes, which has to live until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), image.Width(), image.Height(), 32,
                                                        image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace artgen

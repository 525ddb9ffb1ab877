/*
 * Turns images and texts into draw commands in world space and answers whether a point hits a
 * graphic's padded area. Image::Draw works out its shape in the object's local frame, has
 * ImageGeometry build triangles for the modes other than Simple, then maps the result through
 * LocalToWorld. Text keeps its string parsed into runs, and Command packs those with font,
 * rectangle and rotation for both Draw and Layout. Both kinds finish in PushWithEffects, where the
 * order of appending decides what lies beneath. Text meshes are separate from drawing: SetText
 * marks them dirty and RebuildTextMeshes clears that.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ResourceLibrary.h"
#include "engine/Scene.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace oudiro {

// Padding is in local units and the rectangle in world units, so each inset is scaled first: a
// left padding of 10 at scale 2 moves the left side by 20. Negative padding makes the rectangle
// larger.
Rect Graphic::RaycastRect() const {
    const Rect w = Transform().WorldRect();
    const Vector2 s = Transform().WorldScale();
    const float l = raycastPadding[0] * s.x, b = raycastPadding[1] * s.y;
    const float r = raycastPadding[2] * s.x, t = raycastPadding[3] * s.y;
    return {w.x + l, w.y + b, w.width - l - r, w.height - b - t};
}

bool Graphic::RaycastContains(Vector2 p) const {
    const float* pad = raycastPadding;
    if (pad[0] == 0 && pad[1] == 0 && pad[2] == 0 && pad[3] == 0) return Transform().ContainsWorldPoint(p);
    // Padding is in local units, so the test runs in the object's own frame.
    const auto inverse = Transform().LocalToWorld().Inverse();
    // A transform without an inverse gives no local point to test, so nothing is hit.
    if (!inverse) return false;
    const Rect r = Transform().LocalRect();
    const Rect padded{r.x + pad[0], r.y + pad[1], r.width - pad[0] - pad[2], r.height - pad[1] - pad[3]};
    return padded.Contains(inverse->Apply(p));
}

// Without an active sprite the size stays as it is. The first argument is the axis: 0 for width, 1
// for height.
void Image::SetNativeSize() {
    if (const Sprite* s = ActiveSprite()) {
        Transform().SetSizeWithCurrentAnchors(0, s->rect.width);
        Transform().SetSizeWithCurrentAnchors(1, s->rect.height);
    }
}

namespace {

// Applies the matrix without its translation, as suits a distance rather than a point: at scale 2,
// (1, -1) becomes (2, -2) wherever the object stands.
Vector2 Linear(const Affine2& m, Vector2 v) {
    return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y};
}

// Moves all three forms of the shape together, so the rectangle, the quad and the triangles of a
// command still agree.
void Offset(DrawCommand& c, Vector2 d) {
    c.rect.x += d.x;
    c.rect.y += d.y;
    for (Vector2& q : c.quad) q = q + d;
    for (DrawVertex& v : c.vertices) v.position = v.position + d;
}

Rect Bounds(const std::vector<DrawVertex>& vs) {
    // The first vertex seeds the extremes below, so an empty list must leave here with a zero
    // rectangle.
    if (vs.empty()) return {};
    float x0 = vs[0].position.x, x1 = x0, y0 = vs[0].position.y, y1 = y0;
    for (const DrawVertex& v : vs) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The shadow and outline copies of a graphic's command, then the command itself.
void PushWithEffects(const Graphic& g, const Affine2& m, DrawCommand main, float alpha,
                     std::vector<DrawCommand>& out) {
    auto copy = [&](const Color& colour, Vector2 distance) {
        DrawCommand c = main;
        c.silhouette = true;
        c.greyscale = false;
        c.color = colour;
        // An effect fades with its graphic: a shadow alpha of 0.5 on a graphic of alpha 0.5 in a
        // group of 0.5 gives 0.125.
        c.color.a *= g.color.a * alpha;
        Offset(c, Linear(m, distance));
        out.push_back(std::move(c));
    };
    if (g.shadow) copy(g.shadowColor, g.shadowDistance);
    if (g.outline) {
        const Vector2 d = g.outlineDistance;
        for (Vector2 k : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
            copy(g.outlineColor, k);
    }
    // Moved only now, since each copy above is taken from main.
    out.push_back(std::move(main));
}

}  // namespace

void Image::Draw(std::vector<DrawCommand>& out, float alpha) const {
    const RectTransform& t = Transform();
    const Affine2& m = t.LocalToWorld();
    DrawCommand c;
    c.objectId = Object().Id();
    c.color = {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
               color.a * stateTint.a * alpha};
    c.sprite = ActiveSprite();
    c.kind = c.sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Fill;
    // Only sprites are left for the backend to grey; a plain fill gets its grey worked out here,
    // so pure red becomes 0.299 in all three channels.
    c.greyscale = greyscale && c.sprite;
    if (greyscale && !c.sprite) {
        // A plain fill in grey: its colour's own grey level.
        const float l = 0.299f * c.color.r + 0.587f * c.color.g + 0.114f * c.color.b;
        c.color = {l, l, l, c.color.a};
    }
    Rect local = t.LocalRect();
    // Sliced and Tiled read the sprite's size and pixelsPerUnit, so without a sprite they fall
    // back to Simple. Filled needs only the rectangle and keeps its type. The switch below relies
    // on this when it dereferences the sprite.
    const Type shown = c.sprite || type == Type::Filled ? type : Type::Simple;
    if (shown == Type::Simple && c.sprite && preserveAspect && c.sprite->rect.height > 0 &&
        local.height > 0 && local.width != 0) {
        // The aspect as it shows on screen, so a scaled parent keeps the sprite's proportions.
        const float spriteAspect = c.sprite->rect.width / c.sprite->rect.height;
        const float rectAspect =
            std::abs((local.width * t.WorldScale().x) / (local.height * t.WorldScale().y));
        // The side that is too long shrinks and the rest is split evenly. At scale 1, a 200 by 100
        // sprite in a 100 by 100 rectangle has aspect 2 against 1, so the height becomes 50 and y
        // moves by 25.
        if (spriteAspect > rectAspect) {
            const float h = local.height * rectAspect / spriteAspect;
            local.y += (local.height - h) / 2;
            local.height = h;
        } else {
            const float w = local.width * spriteAspect / rectAspect;
            local.x += (local.width - w) / 2;
            local.width = w;
        }
    }
    switch (shown) {
        case Type::Simple:
            break;
        case Type::Sliced: {
            // Zero or negative settings fall back to 100 and 1, which keeps the divisions valid.
            // With 200 pixels per unit and a multiplier of 1 the scale is 0.5, so a border of 20
            // pixels is 10 units wide.
            const float ppu = c.sprite->pixelsPerUnit > 0 ? c.sprite->pixelsPerUnit : 100;
            const float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
            ImageGeometry::Sliced(local, *c.sprite, 100 / ppu / k, fillCenter, c.vertices);
            break;
        }
        case Type::Tiled: {
            const float ppu = c.sprite->pixelsPerUnit > 0 ? c.sprite->pixelsPerUnit : 100;
            const float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
            ImageGeometry::Tiled(local, c.sprite->rect.Size() * (100 / ppu / k), c.vertices);
            break;
        }
        case Type::Filled:
            ImageGeometry::Filled(local, static_cast<int>(fillMethod), fillOrigin, fillAmount, fillClockwise,
                                  c.vertices);
            // An empty fill adds no command at all, so neither shadow, outline nor shine appears
            // for it.
            if (c.vertices.empty()) return;
            break;
    }
    if (shown == Type::Simple) {
        c.quad[0] = m.Apply({local.x, local.y});
        c.quad[1] = m.Apply({local.xMax(), local.y});
        c.quad[2] = m.Apply({local.xMax(), local.yMax()});
        c.quad[3] = m.Apply({local.x, local.yMax()});
        if (m.IsAxisAligned()) {
            c.rect = {std::min(c.quad[0].x, c.quad[2].x), std::min(c.quad[0].y, c.quad[2].y),
                      std::abs(c.quad[2].x - c.quad[0].x), std::abs(c.quad[2].y - c.quad[0].y)};
            // The rectangle above is built from minimum and absolute size and so loses any
            // mirroring. The flag records it, while the quad still holds the corners in their
            // mirrored order.
            c.transformed = m.a < 0 || m.d < 0;
        } else {
            c.transformed = true;
            float x0 = c.quad[0].x, x1 = x0, y0 = c.quad[0].y, y1 = y0;
            for (const Vector2& q : c.quad) {
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
            c.rect = {x0, y0, x1 - x0, y1 - y0};
        }
    } else {
        // The geometry was built in local units. It has to reach world space before Bounds
        // measures it.
        for (DrawVertex& v : c.vertices) v.position = m.Apply(v.position);
        c.rect = Bounds(c.vertices);
    }
    if (!shine) {
        PushWithEffects(*this, m, std::move(c), alpha, out);
        return;
    }
    // The band takes its id, kind and sprite from the main command, so it must be filled in before
    // that command is moved away. It is appended last to lie over the image, and gets no shadow or
    // outline of its own.
    DrawCommand band;
    band.objectId = c.objectId;
    band.kind = c.kind;
    band.sprite = c.sprite;
    band.silhouette = true;
    band.additive = true;
    band.color = shineColor;
    band.color.a *= alpha;
    ImageGeometry::Shine(local, shineLocation, shineWidth, shineAngle, band.vertices);
    for (DrawVertex& v : band.vertices) v.position = m.Apply(v.position);
    band.rect = Bounds(band.vertices);
    PushWithEffects(*this, m, std::move(c), alpha, out);
    if (!band.vertices.empty()) out.push_back(std::move(band));
}

void RebuildTextMeshes(Scene& scene) {
    std::vector<Component*> layouts, texts;
    scene.CollectLatePassComponents(layouts, texts);
    RebuildTextMeshes(texts);
}

void RebuildTextMeshes(const std::vector<Component*>& texts) {
    for (Component* c : texts) {
        auto* t = static_cast<Text*>(c);
        // A dirty text that is inactive or disabled keeps its flag, so a later pass rebuilds it
        // once it is enabled.
        if (t->IsAlive() && t->IsMeshDirty() && t->IsActiveAndEnabled()) t->RebuildMesh();
    }
}

void Text::SetText(std::string value) {
    SetShownText(std::move(value));
    meshDirty = true;
}

void Text::SetShownText(std::string value) {
    text = std::move(value);
    // The cached sprites match the runs by index, so new runs make them stale.
    spritesResolved = false;
    if (richText) {
        runs = ParseRichText(text);
    } else {
        runs.clear();
        // Empty plain text gives no run at all, which Draw and Layout test for.
        if (!text.empty()) {
            TextRun r;
            r.text = text;
            runs.push_back(std::move(r));
        }
    }
}

const std::vector<const Sprite*>& Text::RunSprites() const {
    if (spritesResolved) return runSprites;
    spritesResolved = true;
    runSprites.assign(runs.size(), nullptr);
    ResourceLibrary& resources = Object().GetScene().GetEngine().Resources();
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextRun& r = runs[i];
        if (!r.isSprite) continue;
        // Sprite assets are atlases under "sprites/": <sprite="Asset" index=N> and <sprite=N> name
        // a sprite by its number, <sprite name=X> by name; without an asset "TextSprites".
        const std::string atlasName = "sprites/" + (r.spriteAsset.empty() ? "TextSprites" : r.spriteAsset);
        // With no asset given, index 3 is looked up as "sprites/TextSprites/3". A run with neither
        // a name nor an index of 0 or more keeps its null entry.
        const std::string spriteName = r.spriteName.empty() ? std::to_string(r.spriteIndex) : r.spriteName;
        if (!r.spriteName.empty() || r.spriteIndex >= 0)
            runSprites[i] = resources.GetSprite(atlasName + "/" + spriteName);
    }
    return runSprites;
}

Vector2 Text::PreferredSize() const {
    Engine& e = Object().GetScene().GetEngine();
    const Font* f = e.Resources().GetFont(font);
    return e.Platform().MeasureText(f, StripRichText(text), fontSize);
}

DrawCommand Text::Command(float alpha) const {
    const RectTransform& t = Transform();
    const Affine2& m = t.LocalToWorld();
    DrawCommand c;
    c.objectId = Object().Id();
    c.kind = DrawCommand::Kind::Text;
    if (m.IsAxisAligned()) {
        c.rect = t.WorldRect();
    } else {
        // Laid out unturned about the rectangle's centre, then turned as a whole.
        const Rect local = t.LocalRect();
        const Vector2 centre = m.Apply(local.Center());
        const Vector2 s = t.WorldScale();
        const float w = std::abs(local.width * s.x), h = std::abs(local.height * s.y);
        c.rect = {centre.x - w / 2, centre.y - h / 2, w, h};
        // The angle is that of the transformed x axis. A mirrored x axis points the opposite way,
        // hence the half turn added below: turned by 30 and mirrored, atan2 gives -150, and adding
        // 180 restores 30.
        c.rotation = std::atan2(m.b, m.a) * 180.0f / 3.14159265358979323846f;
        if (s.x < 0) c.rotation += 180;
    }
    c.color = color;
    c.color.a *= alpha;
    c.runs = runs;
    c.runSprites = RunSprites();
    c.font = font;
    c.scale = std::abs(t.WorldScale().y);
    // Text is sized by the vertical world scale alone: size 36 at a y scale of 0.5 is drawn at 18.
    c.fontSize = fontSize * c.scale;
    c.alignment = alignment;
    c.rightToLeft = isRightToLeftText;
    c.wrap = enableWordWrapping;
    return c;
}

void Text::Draw(std::vector<DrawCommand>& out, float alpha) const {
    if (runs.empty() && !decoration) return;
    DrawCommand c = Command(alpha);
    if (!decoration) {
        PushWithEffects(*this, Transform().LocalToWorld(), std::move(c), alpha, out);
        return;
    }
    decoration(c, out, alpha, false);
    // A copy goes out here because the second decoration call still needs the command. An empty
    // text skips this step but still gets both calls, so a caret can show in an empty field.
    if (!runs.empty()) PushWithEffects(*this, Transform().LocalToWorld(), DrawCommand(c), alpha, out);
    decoration(c, out, alpha, true);
}

TextLayout Text::Layout() const {
    if (runs.empty()) return {};
    return LayOutText(Command(), Object().GetScene().GetEngine().Platform());
}

}  // namespace oudiro

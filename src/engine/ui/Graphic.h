#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace oudiro {

struct TextLayout;

// Something a canvas draws and, as a raycast target, what taps hit. `color` tints what it draws
// (multiplies the sprite's or the text's colours). An outline draws the graphic's shape in
// `outlineColor` moved by `outlineDistance` to the four diagonal sides beneath it, a shadow in
// `shadowColor` moved by `shadowDistance` (canvas units; y up) beneath both.
class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    Vector2 outlineDistance{1, -1};
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vector2 shadowDistance{1, -1};
    // Insets of the area taps hit, in local units (left, bottom, right, top): positive shrinks it,
    // negative grows it past the rectangle.
    float raycastPadding[4] = {0, 0, 0, 0};

    // The world rectangle taps hit (the axis-aligned bounds when turned).
    Rect RaycastRect() const;
    // Whether a tap at world point `p` hits the padded area, turned and mirrored with the object.
    bool RaycastContains(Vector2 p) const;

    // Appends this graphic's draw commands for its world rectangle; `alpha` is the product of
    // the canvas groups above it.
    virtual void Draw(std::vector<DrawCommand>& out, float alpha) const = 0;
};

// Shows a sprite over its rectangle; without a sprite it fills the rectangle with its colour.
//   Simple: stretched (or keeping the sprite's aspect with `preserveAspect`).
//   Sliced: a nine-patch: the sprite's borders keep their size (scaled by the canvas and
//     `pixelsPerUnitMultiplier`), the edges stretch along and the centre both ways (left out
//     without `fillCenter`); borders wider than the rectangle shrink in proportion.
//   Tiled: the sprite repeated at its size from the bottom-left corner, the last row and column
//     cut.
//   Filled: the part `fillAmount` (0 to 1) of the rectangle, by `fillMethod` from `fillOrigin`:
//     Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left,
//     2 top-right, 3 bottom-right (the corner it turns about); Radial180 0 bottom, 1 left, 2 top,
//     3 right (the edge whose middle it turns about); Radial360 0 bottom, 1 right, 2 top, 3 left
//     (where the sweep starts about the centre); radial sweeps go `fillClockwise` or not.
// A shine is a band of `shineColor` `shineWidth` wide (a fraction of the width) leaning by
// `shineAngle` degrees, added over the image's shape and moved across by `shineLocation` (0 it
// has not entered yet at the left, 1 it has left at the right).
class Image : public Graphic {
public:
    enum class Type : std::uint8_t { Simple, Sliced, Tiled, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const Sprite* sprite = nullptr;
    const Sprite* overrideSprite = nullptr;  // shown instead of `sprite` when set
    Color stateTint{1, 1, 1, 1};             // a button's state look, multiplying `color`
    bool preserveAspect = false;
    Type type = Type::Simple;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool greyscale = false;
    bool shine = false;
    float shineLocation = 0;
    float shineWidth = 0.2f;
    float shineAngle = 20;
    Color shineColor{1, 1, 1, 0.6f};

    const Sprite* ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    void Draw(std::vector<DrawCommand>& out, float alpha) const override;
};

// Shows text. The text is what the text helpers made of it: shaped (Arabic in presentation
// forms), with rich-text tags and inline sprite tags that the backend draws. A left-to-right text
// is in visual order; with `isRightToLeftText` each line is drawn reversed from the right (the
// right-to-left form of the text helpers keeps Arabic in reading order and reverses Latin runs),
// tags and sprites staying whole. The component itself never reorders.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string font = "DejaVuSans";
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool isRightToLeftText = false;
    bool enableWordWrapping = true;

    const std::string& GetText() const { return text; }
    // Sets the text and marks the mesh dirty.
    void SetText(std::string value);
    // The mesh is rebuilt once at the end of a frame in which it was marked dirty (headless too):
    // the engine then calls OnMeshRebuild, which derived text components extend.
    void SetMeshDirty() { meshDirty = true; }
    bool IsMeshDirty() const { return meshDirty; }
    void RebuildMesh() {
        meshDirty = false;
        OnMeshRebuild();
    }
    // The runs drawn: rich text parsed, or one plain run.
    const std::vector<TextRun>& Runs() const { return runs; }
    // The size the text wants on one line, as the platform measures it.
    Vector2 PreferredSize() const;
    void Draw(std::vector<DrawCommand>& out, float alpha) const override;
    // The lines as the platform draws them in the current rectangle (wrapped, right-to-left
    // lines in drawing order), in pixels.
    TextLayout Layout() const;

    // The sprites of the inline sprite runs (null where a run is text or the sprite is unknown),
    // looked up once per text.
    const std::vector<const Sprite*>& RunSprites() const;

    // Drawn with the text, once beneath it (`over` false) and once above it: an input field's
    // selection and caret. It is given the text's own command (also when the text is empty).
    using Decoration =
        std::function<void(const DrawCommand& text, std::vector<DrawCommand>& out, float alpha, bool over)>;
    Decoration decoration;
    // The text's own command as Draw makes it, before outline and shadow (also for no text).
    DrawCommand Command(float alpha = 1) const;

protected:
    virtual void OnMeshRebuild() {}
    // Replaces what is shown without marking the mesh dirty (for a rebuild step that prepares the
    // text itself).
    void SetShownText(std::string value);

private:
    std::string text;
    std::vector<TextRun> runs;
    mutable std::vector<const Sprite*> runSprites;
    mutable bool spritesResolved = false;
    bool meshDirty = true;
};

// Rebuilds the meshes of every active text marked dirty, in scene order.
void RebuildTextMeshes(class Scene& scene);
// The same over texts collected in scene order (every entry a Text).
void RebuildTextMeshes(const std::vector<Component*>& texts);

}  // namespace oudiro

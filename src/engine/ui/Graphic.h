#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace oudiro {

// Something a canvas draws and, as a raycast target, what taps hit.
class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;
    // Insets of the area taps hit, in local units (left, bottom, right, top): positive shrinks it,
    // negative grows it past the rectangle.
    float raycastPadding[4] = {0, 0, 0, 0};

    // The world rectangle taps hit.
    Rect RaycastRect() const;

    // Appends this graphic's draw commands for its world rectangle; `alpha` is the product of
    // the canvas groups above it.
    virtual void Draw(std::vector<DrawCommand>& out, float alpha) const = 0;
};

// Shows a sprite stretched over its rectangle (or keeping the sprite's aspect); without a sprite
// it fills the rectangle with its colour.
class Image : public Graphic {
public:
    const Sprite* sprite = nullptr;
    const Sprite* overrideSprite = nullptr;  // shown instead of `sprite` when set
    bool preserveAspect = false;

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

    // The sprites of the inline sprite runs (null where a run is text or the sprite is unknown),
    // looked up once per text.
    const std::vector<const Sprite*>& RunSprites() const;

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

}  // namespace oudiro

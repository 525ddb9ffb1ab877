#include "engine/ui/Graphic.h"

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ResourceLibrary.h"
#include "engine/Scene.h"
#include "engine/ui/RichText.h"

namespace oudiro {

Rect Graphic::RaycastRect() const {
    const Rect w = Transform().WorldRect();
    const Vector2 s = Transform().WorldScale();
    const float l = raycastPadding[0] * s.x, b = raycastPadding[1] * s.y;
    const float r = raycastPadding[2] * s.x, t = raycastPadding[3] * s.y;
    return {w.x + l, w.y + b, w.width - l - r, w.height - b - t};
}

void Image::SetNativeSize() {
    if (const Sprite* s = ActiveSprite()) {
        Transform().SetSizeWithCurrentAnchors(0, s->rect.width);
        Transform().SetSizeWithCurrentAnchors(1, s->rect.height);
    }
}

void Image::Draw(std::vector<DrawCommand>& out, float alpha) const {
    DrawCommand c;
    c.objectId = Object().Id();
    c.rect = Transform().WorldRect();
    c.color = color;
    c.color.a *= alpha;
    c.sprite = ActiveSprite();
    c.kind = c.sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Fill;
    if (c.sprite && preserveAspect && c.sprite->rect.height > 0 && c.rect.height > 0) {
        const float spriteAspect = c.sprite->rect.width / c.sprite->rect.height;
        const float rectAspect = c.rect.width / c.rect.height;
        if (spriteAspect > rectAspect) {
            const float h = c.rect.width / spriteAspect;
            c.rect.y += (c.rect.height - h) / 2;
            c.rect.height = h;
        } else {
            const float w = c.rect.height * spriteAspect;
            c.rect.x += (c.rect.width - w) / 2;
            c.rect.width = w;
        }
    }
    out.push_back(std::move(c));
}

void RebuildTextMeshes(Scene& scene) {
    for (Text* t : scene.FindObjectsOfType<Text>())
        if (t->IsMeshDirty() && t->IsActiveAndEnabled()) t->RebuildMesh();
}

void Text::SetText(std::string value) {
    SetShownText(std::move(value));
    meshDirty = true;
}

void Text::SetShownText(std::string value) {
    text = std::move(value);
    spritesResolved = false;
    if (richText) {
        runs = ParseRichText(text);
    } else {
        runs.clear();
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

void Text::Draw(std::vector<DrawCommand>& out, float alpha) const {
    if (runs.empty()) return;
    DrawCommand c;
    c.objectId = Object().Id();
    c.kind = DrawCommand::Kind::Text;
    c.rect = Transform().WorldRect();
    c.color = color;
    c.color.a *= alpha;
    c.runs = runs;
    c.runSprites = RunSprites();
    c.font = font;
    c.scale = Transform().WorldScale().y;
    c.fontSize = fontSize * c.scale;
    c.alignment = alignment;
    c.rightToLeft = isRightToLeftText;
    c.wrap = enableWordWrapping;
    out.push_back(std::move(c));
}

}  // namespace oudiro

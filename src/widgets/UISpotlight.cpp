/*
 * Places a window over a target, lays four borders around it and fades the whole through a
 * CanvasGroup. MoveTo sets the window's position and size, then UpdateSpotlightLayout derives the
 * borders from them. Show and Hide run their fades under this object as tween id, so a new call
 * can stop the previous fade. Update repeats MoveTo while a follow target lives.
 */
#include "widgets/UISpotlight.h"

#include "engine/tween/Tweens.h"

namespace oudiro {

Image* UISpotlight::Border(BorderPosition p) const {
    // A list with fewer than four borders gives null for the absent ones, which SetBorder and
    // SetOffset skip.
    const auto i = static_cast<std::size_t>(p);
    return i < spotlightBorders.size() ? spotlightBorders[i].Get() : nullptr;
}

float UISpotlight::alpha() const {
    Image* i = spotlightImage.Get();
    return i ? i->color.a : 0;
}

void UISpotlight::alpha(float value) {
    if (Image* i = spotlightImage.Get()) i->color.a = value;
    for (auto& b : spotlightBorders)
        if (Image* i = b.Get()) i->color = Color{0, 0, 0, value};
}

void UISpotlight::MoveTo(RectTransform& target, float sizeOffsetX, float sizeOffsetY) {
    Image* spot = spotlightImage.Get();
    if (!spot) return;
    RectTransform& rt = spot->Transform();
    // Through world (screen) space into the space the window is placed in.
    const Vector2 world = target.WorldPosition();
    Vector2 local = world;
    Vector2 scale{1, 1};
    if (const RectTransform* parent = rt.Parent()) {
        if (auto inv = parent->LocalToWorld().Inverse()) local = inv->Apply(world);
        const Vector2 ps = parent->WorldScale();
        // A parent scale of 0.5 gives 2, so a 100-wide target at world scale 1 with an offset of
        // 20 becomes 100 * 1 * 2 + 20 = 220. A zero parent scale keeps 1, which avoids the
        // division.
        if (ps.x != 0 && ps.y != 0) scale = {1 / ps.x, 1 / ps.y};
    }
    // The anchored position is measured from the anchor point, the local position from the parent's pivot.
    rt.anchoredPosition = rt.anchoredPosition + (local - rt.LocalPosition());
    const Vector2 ts = target.Size();
    const Vector2 tw = target.WorldScale();
    rt.sizeDelta = {ts.x * tw.x * scale.x + sizeOffsetX, ts.y * tw.y * scale.y + sizeOffsetY};
    UpdateSpotlightLayout();
}

void UISpotlight::UpdateSpotlightLayout() {
    Image* spot = spotlightImage.Get();
    if (!spot) return;
    const Vector2 own = Transform().Size();
    const float W = own.x, H = own.y;
    const RectTransform& s = spot->Transform();
    const Vector2 ss = s.Size();
    const float sw = ss.x, sh = ss.y;
    const float ax = s.anchoredPosition.x, ay = s.anchoredPosition.y, py = s.pivot.y;
    // With a pivot of 0.5, H 1000, sh 200 and ay 100, the top gets 300 and the bottom 500; with
    // the window they fill 1000.
    SetBorder(BorderPosition::Top, W, (H - sh) * (1 - py) - ay);
    SetBorder(BorderPosition::Bottom, W, (H - sh) * (1 - py) + ay);
    SetBorder(BorderPosition::Left, (W - sw) / 2 + ax, sh);
    // The side borders are as tall as the window, so they have to move up and down with it.
    SetOffset(BorderPosition::Left, 0, ay);
    SetBorder(BorderPosition::Right, (W - sw) / 2 - ax, sh);
    SetOffset(BorderPosition::Right, 0, ay);
}

void UISpotlight::SetBorder(BorderPosition borderPos, float width, float height) {
    Image* b = Border(borderPos);
    if (!b) return;
    b->Transform().sizeDelta = {width, height};
    // A window that reaches past the edge gives a negative size, and that border is hidden.
    b->Object().SetActive(width >= 0 && height >= 0);
}

void UISpotlight::SetOffset(BorderPosition borderPos, float offsetX, float offsetY) {
    if (Image* b = Border(borderPos)) b->Transform().anchoredPosition = {offsetX, offsetY};
}

void UISpotlight::Show(RectTransform& target, float sizeOffsetX, float sizeOffsetY) {
    CanvasGroup* g = canvasGroup();
    Tweens::Kill(this);
    if (g && g->alpha >= 1) {
        // The fade outlives this call, so both objects are held weakly and looked up again when it
        // ends. The group's alpha is 0 by then, so the repeated Show takes the lower path: it
        // moves the window and fades in.
        WeakRef<UISpotlight> self = MakeWeak(this);
        WeakRef<EngineObject> t(&target.Object(), target.Object().Watch());
        Tweens::Fade(*g, 0, 0.3f).SetId(this).OnComplete([self, t, sizeOffsetX, sizeOffsetY] {
            UISpotlight* s = self.Get();
            EngineObject* o = t.Get();
            if (s && o) s->Show(o->Transform(), sizeOffsetX, sizeOffsetY);
        });
        return;
    }
    MoveTo(target, sizeOffsetX, sizeOffsetY);
    if (g && g->alpha < 1) Tweens::Fade(*g, 1, 0.3f).SetId(this);
}

void UISpotlight::ShowAndFollow(RectTransform& target, float sizeOffsetX, float sizeOffsetY) {
    Show(target, sizeOffsetX, sizeOffsetY);
    followTarget = WeakRef<EngineObject>(&target.Object(), target.Object().Watch());
    followTargetSizeOffsetX = sizeOffsetX;
    followTargetSizeOffsetY = sizeOffsetY;
}

void UISpotlight::Hide() {
    Tweens::Kill(this);
    if (CanvasGroup* g = canvasGroup()) Tweens::Fade(*g, 0, 0.3f).SetId(this);
    // With no target, Update leaves the window where it is while it fades.
    followTarget = {};
}

void UISpotlight::Update() {
    if (EngineObject* t = followTarget.Get())
        MoveTo(t->Transform(), followTargetSizeOffsetX, followTargetSizeOffsetY);
}

}  // namespace oudiro

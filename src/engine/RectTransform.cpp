#include "engine/RectTransform.h"

#include "engine/EngineObject.h"
#include "engine/ui/Canvas.h"

namespace oudiro {

RectTransform* RectTransform::Parent() const {
    EngineObject* p = object.Parent();
    return p ? &p->Transform() : nullptr;
}

namespace {
const Canvas* RootCanvasOn(const EngineObject& o) {
    const Canvas* c = o.GetCanvasComponent();
    return c && c->IsRootCanvas() ? c : nullptr;
}
}  // namespace

Rect RectTransform::LocalRect() const {
    Vector2 size = sizeDelta;
    if (const Canvas* c = RootCanvasOn(object)) {
        size = c->RootSize();
    } else if (const RectTransform* p = Parent()) {
        const Vector2 ps = p->LocalRect().Size();
        size = size + Vector2::Scale(ps, anchorMax - anchorMin);
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LocalPosition() const {
    const RectTransform* p = Parent();
    if (!p || RootCanvasOn(object)) return anchoredPosition;
    const Rect pr = p->LocalRect();
    const Vector2 anchor = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    return pr.Min() + Vector2::Scale(pr.Size(), anchor) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 value) {
    anchoredPosition = anchoredPosition + (value - LocalPosition());
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - OffsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + Vector2::Scale(offset, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - OffsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + Vector2::Scale(offset, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = Parent();
    const Vector2 ps = p ? p->LocalRect().Size() : Vector2{};
    if (axis == 0)
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Vector2 RectTransform::WorldScale() const {
    if (const Canvas* c = RootCanvasOn(object)) {
        const float f = c->ScaleFactor();
        return {f, f};
    }
    const Vector2 own{localScale.x, localScale.y};
    const RectTransform* p = Parent();
    return p ? Vector2::Scale(p->WorldScale(), own) : own;
}

Vector2 RectTransform::WorldPosition() const {
    if (const Canvas* c = RootCanvasOn(object)) return c->RootCenter();
    const RectTransform* p = Parent();
    if (!p) return anchoredPosition;
    return p->WorldPosition() + Vector2::Scale(p->WorldScale(), LocalPosition());
}

void RectTransform::SetWorldScale(Vector2 value) {
    const RectTransform* p = Parent();
    const Vector2 ps = p ? p->WorldScale() : Vector2{1, 1};
    localScale.x = ps.x != 0 ? value.x / ps.x : value.x;
    localScale.y = ps.y != 0 ? value.y / ps.y : value.y;
}

void RectTransform::SetWorldPosition(Vector2 value) {
    const RectTransform* p = Parent();
    if (!p) {
        anchoredPosition = value;
        return;
    }
    const Vector2 ps = p->WorldScale();
    const Vector2 d = value - p->WorldPosition();
    SetLocalPosition({ps.x != 0 ? d.x / ps.x : d.x, ps.y != 0 ? d.y / ps.y : d.y});
}

Rect RectTransform::WorldRect() const {
    const Rect r = LocalRect();
    const Vector2 s = WorldScale();
    const Vector2 o = WorldPosition();
    Rect w{o.x + r.x * s.x, o.y + r.y * s.y, r.width * s.x, r.height * s.y};
    if (w.width < 0) {
        w.x += w.width;
        w.width = -w.width;
    }
    if (w.height < 0) {
        w.y += w.height;
        w.height = -w.height;
    }
    return w;
}

}  // namespace oudiro

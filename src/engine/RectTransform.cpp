/*
 * Turns anchors, offsets, pivot, scale and rotation into a local rectangle, a world scale and a
 * world matrix. Reads of local and world geometry go through Validated, which validates the parent
 * first and recomputes only when an input differs from the last computation. The setters store no
 * results: they solve for anchoredPosition, sizeDelta or localScale, and the next read outside a
 * pass notices the change.
 */
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineObject.h"
#include "engine/ui/Canvas.h"

namespace oudiro {

RectTransform* RectTransform::Parent() const {
    EngineObject* p = object.Parent();
    return p ? &p->Transform() : nullptr;
}

namespace {
// A canvas that is not a root gives null, so its object is laid out like an ordinary rectangle.
const Canvas* RootCanvasOn(const EngineObject& o) {
    const Canvas* c = o.GetCanvasComponent();
    return c && c->IsRootCanvas() ? c : nullptr;
}
}  // namespace

namespace {
// One counter serves all transforms on a thread, so two different results there never share a
// version number, even if they belong to different parents.
thread_local std::uint64_t versions = 0;
thread_local std::uint64_t passes = 0;
thread_local std::uint64_t currentPass = 0;  // 0: no pass open
thread_local int passDepth = 0;
}  // namespace

RectTransform::ReadPass::ReadPass() {
    // Only the outermost pass takes a new number, so nested passes reuse its checks. Numbers start
    // at 1, leaving 0 for "no pass".
    if (passDepth++ == 0) currentPass = ++passes;
}

RectTransform::ReadPass::~ReadPass() {
    if (--passDepth == 0) currentPass = 0;
}

const RectTransform::Cache& RectTransform::Validated() const {
    // Within a pass this returns without looking at fields or ancestors, which is why a write
    // during a pass would go unseen.
    if (currentPass != 0 && cache.valid && cache.pass == currentPass) return cache;
    Inputs in;
    in.anchorMin = anchorMin;
    in.anchorMax = anchorMax;
    in.anchoredPosition = anchoredPosition;
    in.sizeDelta = sizeDelta;
    in.pivot = pivot;
    in.scale = {localScale.x, localScale.y};
    in.rotation = localRotationZ;
    const Canvas* root = RootCanvasOn(object);
    const RectTransform* p = root ? nullptr : Parent();
    // The recursion ends at a root canvas or at an object without a parent.
    const Cache* pc = p ? &p->Validated() : nullptr;
    if (root) {
        in.rootCanvas = true;
        in.rootSize = root->RootSize();
        in.rootCenter = root->RootCenter();
        in.rootScale = root->ScaleFactor();
    } else if (p) {
        in.parent = p;
        // The version stands for the whole chain above: a change in a grandparent recomputes the
        // parent, which gives it a new version and so a mismatch here.
        in.parentVersion = pc->version;
    }
    // Set before the comparison, so that an unchanged transform also counts as checked in this
    // pass.
    cache.pass = currentPass;
    if (cache.valid && in == cache.inputs) return cache;
    cache.inputs = in;
    cache.valid = true;
    cache.version = ++versions;

    // With a parent 800 wide, anchors 0 to 1 and a sizeDelta of -20, the width is 780; a pivot of
    // 0.5 then puts the left edge at -390.
    Vector2 size = sizeDelta;
    if (root)
        size = in.rootSize;
    else if (pc)
        size = size + Vector2::Scale(pc->localRect.Size(), anchorMax - anchorMin);
    cache.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    if (root || !pc) {
        cache.localPosition = anchoredPosition;
    } else {
        const Rect pr = pc->localRect;
        // The pivot picks the reference point between the anchors. With both anchors at 1, a
        // parent spanning -400 to 400 and an anchoredPosition of -10, the result is -400 + 800 -
        // 10 = 390.
        const Vector2 anchor = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
        cache.localPosition = pr.Min() + Vector2::Scale(pr.Size(), anchor) + anchoredPosition;
    }

    if (root) {
        // A root canvas covers the screen: its own scale and turn are not applied.
        cache.worldScale = {in.rootScale, in.rootScale};
        cache.world = {in.rootScale, 0, 0, in.rootScale, in.rootCenter.x, in.rootCenter.y};
        return cache;
    }
    const Vector2 own{localScale.x, localScale.y};
    cache.worldScale = pc ? Vector2::Scale(pc->worldScale, own) : own;
    Affine2 local{own.x, 0, 0, own.y, cache.localPosition.x, cache.localPosition.y};
    if (localRotationZ != 0) {
        const double r = static_cast<double>(localRotationZ) * 3.14159265358979323846 / 180.0;
        const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
        // Scale applies before the turn: at 90 degrees with scale (2, 1), the local x axis points
        // up at twice its length.
        local.a = cs * own.x;
        local.b = sn * own.x;
        local.c = -sn * own.y;
        local.d = cs * own.y;
    }
    if (!pc) {
        cache.world = local;
    } else if (pc->world.IsAxisAligned() && local.IsAxisAligned()) {
        // The same arithmetic as a plain scale and offset, so unturned layouts stay exact.
        const Affine2& w = pc->world;
        cache.world = {w.a * local.a, 0, 0, w.d * local.d, w.tx + w.a * local.tx, w.ty + w.d * local.ty};
    } else {
        cache.world = pc->world * local;
    }
    return cache;
}

Rect RectTransform::LocalRect() const {
    return Validated().localRect;
}

Vector2 RectTransform::LocalPosition() const {
    return Validated().localPosition;
}

void RectTransform::SetLocalPosition(Vector2 value) {
    // The anchors add the same amount before and after, so shifting anchoredPosition by the
    // difference is enough.
    anchoredPosition = anchoredPosition + (value - LocalPosition());
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Moves the lower-left edges and keeps the upper-right ones. With size 100, pivot 0.5 and
    // position 0, changing the offset from -50 to -30 gives size 80 and position 10, so the other
    // edge stays at 50.
    const Vector2 offset = value - OffsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + Vector2::Scale(offset, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - OffsetMax();
    sizeDelta = sizeDelta + offset;
    // Weighted by the pivot itself, which holds OffsetMin still.
    anchoredPosition = anchoredPosition + Vector2::Scale(offset, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = Parent();
    const Vector2 ps = p ? p->LocalRect().Size() : Vector2{};
    // Solves the size formula in Validated for sizeDelta: a size of 300 in an 800-wide parent with
    // anchors 0 to 1 needs -500.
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
    return Validated().worldScale;
}

Vector2 RectTransform::WorldPosition() const {
    const Affine2& w = Validated().world;
    return {w.tx, w.ty};
}

void RectTransform::SetWorldScale(Vector2 value) {
    const RectTransform* p = Parent();
    const Vector2 ps = p ? p->WorldScale() : Vector2{1, 1};
    // A parent scale of zero cannot be divided out, so the value is stored as given.
    localScale.x = ps.x != 0 ? value.x / ps.x : value.x;
    localScale.y = ps.y != 0 ? value.y / ps.y : value.y;
}

void RectTransform::SetWorldPosition(Vector2 value) {
    const RectTransform* p = Parent();
    if (!p) {
        anchoredPosition = value;
        return;
    }
    if (const Affine2& pw = p->LocalToWorld(); !pw.IsAxisAligned()) {
        // Under a turned parent the point goes through the inverse matrix; if there is none, the
        // position is left alone.
        if (const auto inverse = pw.Inverse()) SetLocalPosition(inverse->Apply(value));
        return;
    }
    const Vector2 ps = p->WorldScale();
    const Vector2 d = value - p->WorldPosition();
    SetLocalPosition({ps.x != 0 ? d.x / ps.x : d.x, ps.y != 0 ? d.y / ps.y : d.y});
}

void RectTransform::WorldCorners(Vector2 (&out)[4]) const {
    const Cache& c = Validated();
    const Rect& r = c.localRect;
    out[0] = c.world.Apply({r.x, r.y});
    out[1] = c.world.Apply({r.xMax(), r.y});
    out[2] = c.world.Apply({r.xMax(), r.yMax()});
    out[3] = c.world.Apply({r.x, r.yMax()});
}

Rect RectTransform::WorldRect() const {
    const Cache& c = Validated();
    const Rect& r = c.localRect;
    const Affine2& m = c.world;
    if (m.IsAxisAligned()) {
        Rect w{m.tx + r.x * m.a, m.ty + r.y * m.d, r.width * m.a, r.height * m.d};
        // A mirroring scale gives a negative extent: x 10 with width -30 becomes x -20 with width
        // 30.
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
    Vector2 q[4];
    WorldCorners(q);
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vector2& v : q) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
    const Cache& c = Validated();
    if (c.world.IsAxisAligned()) return WorldRect().Contains(p);
    // A turned rectangle is tested in local space, because its world bounds also cover points
    // outside its edges. A matrix without an inverse contains no point.
    const auto inverse = c.world.Inverse();
    return inverse && c.localRect.Contains(inverse->Apply(p));
}

}  // namespace oudiro

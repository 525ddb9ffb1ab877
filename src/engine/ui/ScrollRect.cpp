/*
 * Moves a content object behind a viewport and reports its place as a normalized position. Drag
 * and wheel input shift the content first, then go through Clamp to SetNormalizedPosition, which
 * puts it back in range, updates the scrollbars and raises onValueChanged. A linked scrollbar
 * enters at SetNormalizedPosition through the subscriptions made in Update. The way back to the
 * bars is silent, which keeps the two from calling each other endlessly.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/EngineObject.h"
#include "engine/ui/Scrollbar.h"

namespace oudiro {

namespace {
// The content's rectangle in the viewport's local space (no scale between them assumed beyond
// the content's own).
Rect ContentIn(const EngineObject& content, const EngineObject& viewport) {
    // World coordinates are taken relative to the viewport's position and divided by its scale, so
    // the result compares directly with the viewport's LocalRect. The viewport's scale must not be
    // zero on either axis.
    const Rect w = content.Transform().WorldRect();
    const Vector2 vs = viewport.Transform().WorldScale();
    const Vector2 vp = viewport.Transform().WorldPosition();
    return {(w.x - vp.x) / vs.x, (w.y - vp.y) / vs.y, w.width / vs.x, w.height / vs.y};
}
}  // namespace

Rect ScrollRect::ViewportLocal() const {
    const EngineObject* v = viewport.Get() ? viewport.Get() : &Object();
    return v->Transform().LocalRect();
}

Vector2 ScrollRect::NormalizedPosition() const {
    EngineObject* c = content.Get();
    if (!c) return {};
    const EngineObject* v = viewport.Get() ? viewport.Get() : &Object();
    const Rect cr = ContentIn(*c, *v);
    const Rect vr = ViewportLocal();
    auto axis = [](float cmin, float csize, float vmin, float vsize) {
        const float room = csize - vsize;
        // Content 300 wide at x = -50 in a viewport 100 wide at 0 has 200 of room, giving 50 / 200
        // = 0.25. Content that fits has no room and reports 0, which also avoids dividing by zero.
        return room <= 0 ? 0.0f : (vmin - cmin) / room;
    };
    return {axis(cr.x, cr.width, vr.x, vr.width), axis(cr.y, cr.height, vr.y, vr.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    EngineObject* c = content.Get();
    if (!c) return;
    const EngineObject* v = viewport.Get() ? viewport.Get() : &Object();
    const Rect cr = ContentIn(*c, *v);
    const Rect vr = ViewportLocal();
    const float scaleX = c->Transform().WorldScale().x / v->Transform().WorldScale().x;
    const float scaleY = c->Transform().WorldScale().y / v->Transform().WorldScale().y;
    if (horizontal && cr.width > vr.width) {
        // Inverse of the axis formula in NormalizedPosition: 0.25 with 200 of room puts the
        // content's left edge 50 before the viewport's. An axis that is disabled or whose content
        // fits is left alone.
        const float target = vr.x - value.x * (cr.width - vr.width);
        c->Transform().anchoredPosition.x += (target - cr.x) / (scaleX != 0 ? scaleX : 1);
    }
    if (vertical && cr.height > vr.height) {
        const float target = vr.y - value.y * (cr.height - vr.height);
        c->Transform().anchoredPosition.y += (target - cr.y) / (scaleY != 0 ? scaleY : 1);
    }
    SyncScrollbars();
    // Reports the position measured after the move, which can differ from the requested value on
    // an axis that was not moved. Listeners are called even when nothing moved.
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::Clamp() {
    const Vector2 n = NormalizedPosition();
    SetNormalizedPosition({std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)});
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    EngineObject* c = content.Get();
    if (!c) return;
    const Vector2 s = c->Transform().Parent() ? c->Transform().Parent()->WorldScale() : Vector2{1, 1};
    // The pointer delta is divided by the parent's scale to get the parent's units: 10 at scale 2
    // moves the content by 5. A zero scale skips the axis.
    if (horizontal && s.x != 0) c->Transform().anchoredPosition.x += e.delta.x / s.x;
    if (vertical && s.y != 0) c->Transform().anchoredPosition.y += e.delta.y / s.y;
    Clamp();
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    EngineObject* c = content.Get();
    if (!c) return;
    const Vector2 s = c->Transform().Parent() ? c->Transform().Parent()->WorldScale() : Vector2{1, 1};
    // The wheel turned away from the player shows what is above: the content moves down. A
    // horizontal-only rect takes the vertical wheel too.
    Vector2 d = e.scroll * scrollSensitivity;
    // The sign flips because a wheel turn up should lead towards the start: one line up at
    // sensitivity 20 gives d.x = -20, which moves the content 20 to the right and shows more of
    // its left side.
    if (horizontal && !vertical && d.x == 0) d.x = -d.y;
    if (horizontal && s.x != 0) c->Transform().anchoredPosition.x -= d.x / s.x;
    if (vertical && s.y != 0) c->Transform().anchoredPosition.y -= d.y / s.y;
    Clamp();
}

void ScrollRect::SyncScrollbars() {
    // While the flag is set, nested calls return at once and the scrollbar handlers from Update do
    // nothing.
    if (syncing) return;
    syncing = true;
    EngineObject* c = content.Get();
    const EngineObject* v = viewport.Get() ? viewport.Get() : &Object();
    if (c) {
        const Rect cr = ContentIn(*c, *v);
        const Rect vr = ViewportLocal();
        const Vector2 n = NormalizedPosition();
        if (Scrollbar* h = horizontalScrollbar.Get()) {
            // The handle covers the visible share: a viewport of 100 over content of 400 gives
            // 0.25, and content that fits gives a full bar.
            h->SetSize(cr.width > 0 ? std::min(1.0f, vr.width / cr.width) : 1);
            h->SetValueWithoutNotify(n.x);
        }
        if (Scrollbar* b = verticalScrollbar.Get()) {
            b->SetSize(cr.height > 0 ? std::min(1.0f, vr.height / cr.height) : 1);
            b->SetValueWithoutNotify(n.y);
        }
    }
    syncing = false;
}

void ScrollRect::Update() {
    // Links follow the fields, which templates and code may set at any time.
    if (horizontalScrollbar.Get() != linkedH) {
        linkedH = horizontalScrollbar.Get();
        hSub = linkedH ? linkedH->onValueChanged.Add([this](float x) {
            // The other axis is passed its current position, so moving this bar leaves it in
            // place.
            if (!syncing) SetNormalizedPosition({x, NormalizedPosition().y});
        })
                       : ScopedSubscription{};
    }
    if (verticalScrollbar.Get() != linkedV) {
        linkedV = verticalScrollbar.Get();
        vSub = linkedV ? linkedV->onValueChanged.Add([this](float y) {
            if (!syncing) SetNormalizedPosition({NormalizedPosition().x, y});
        })
                       : ScopedSubscription{};
    }
    // Runs on every update, so the bars also follow content or viewport changes made without
    // scrolling.
    SyncScrollbars();
}

}  // namespace oudiro

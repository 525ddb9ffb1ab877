/*
 * Measures listed children and turns their sizes into either the object's own rectangle or the
 * preferred size of its layout element. Both fitters skip dead references and, if asked, inactive
 * children, and both recompute from scratch on each update.
 */
#include "widgets/ChildElementFitter.h"

#include <algorithm>

namespace oudiro {

namespace {

bool Counts(const EngineObject* o, bool ignoreInactive) {
    return o && (!ignoreInactive || o->ActiveInHierarchy());
}

}  // namespace

void ChildContentFitter::UpdateLayout() {
    float w = 0, h = 0;
    for (const auto& c : targetChildren) {
        const EngineObject* o = c.Get();
        if (!Counts(o, ignoreInactiveChildren)) continue;
        const Vector2 s = o->Transform().Size();
        w = additiveHorizontalSize ? w + s.x : std::max(w, s.x);
        h = additiveVerticalSize ? h + s.y : std::max(h, s.y);
    }
    w += margin.x;
    h += margin.y;
    // The cap comes after the margin: summed widths of 100 and 250 plus a margin of 20 make 370,
    // which a cap of 300 cuts to 300. A cap of zero or less means no limit.
    if (transformMaxSize.x > 0) w = std::min(w, transformMaxSize.x);
    if (transformMaxSize.y > 0) h = std::min(h, transformMaxSize.y);
    RectTransform& rt = Transform();
    rt.SetSizeWithCurrentAnchors(0, w);
    rt.SetSizeWithCurrentAnchors(1, h);
}

void ChildElementFitter::Awake() {
    layoutElem = MakeWeak(Object().GetComponent<LayoutElement>());
}

void ChildElementFitter::UpdateLayout() {
    float w = 0, h = 0;
    int n = 0;
    auto combine = [](SizeStyle style, float total, float v) {
        switch (style) {
            case SizeStyle::Additive:
                return total + v;
            case SizeStyle::Maximum:
                return std::max(total, v);
            case SizeStyle::None:
                break;
        }
        return total;
    };
    for (const auto& c : targetChildren) {
        const EngineObject* o = c.Get();
        if (!Counts(o, ignoreInactiveChildren)) continue;
        const Vector2 s = o->Transform().Size();
        w = combine(horizontalSizeStyle, w, s.x);
        h = combine(verticalSizeStyle, h, s.y);
        ++n;
    }
    // Spacing counts the gaps between measured children, in either style. Widths 40 and 60 with
    // spacing 5 give 105 when added and 65 when the maximum is taken.
    if (n >= 1) {
        w += spacing.x * static_cast<float>(n - 1);
        h += spacing.y * static_cast<float>(n - 1);
    }
    LayoutElement* e = layoutElem.Get();
    if (!e) return;
    // The minimum applies before the margin: width 80, minimum 100 and margin 10 give 110. Style
    // None leaves the element's value untouched.
    if (horizontalSizeStyle != SizeStyle::None) e->preferredWidth = margin.x + std::max(w, minimumWidth);
    if (verticalSizeStyle != SizeStyle::None) e->preferredHeight = margin.y + std::max(h, minimumHeight);
}

}  // namespace oudiro

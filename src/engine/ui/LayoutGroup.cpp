/*
 * Sizes and places child rectangles for rows, columns, content fitting and fixed aspect ratios.
 * ApplyLayouts drives it for a scene: aspect fitters first, then content fitters from last to
 * first, then groups in list order. Content fitters ask the group on their own object for its
 * PreferredSize, while a group's SetLayout writes anchors, sizes and positions into its children.
 * Groups and their measuring share Items, so both count the same children. A group keeps a
 * signature of its last result and skips the work while that still matches.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/Scene.h"

namespace oudiro {

namespace {

// A child taking part in the layout, with the size it asks for.
struct Item {
    EngineObject* object;
    Vector2 preferred;
};

// Inactive children, those about to be destroyed and those with ignoreLayout take no space. A
// LayoutElement overrides the current size axis by axis; a negative preference means unset, so -1
// by 40 keeps the current width and asks for a height of 40.
std::vector<Item> Items(const EngineObject& o) {
    std::vector<Item> items;
    for (EngineObject* c : o.Children()) {
        if (!c->ActiveInHierarchy() || c->IsDestroyRequested()) continue;
        Vector2 size = c->Transform().Size();
        if (const auto* e = c->GetComponent<LayoutElement>()) {
            if (e->ignoreLayout) continue;
            if (e->preferredWidth >= 0) size.x = e->preferredWidth;
            if (e->preferredHeight >= 0) size.y = e->preferredHeight;
        }
        items.push_back({c, size});
    }
    return items;
}

// 0 start (left or top), 0.5 middle, 1 end.
Vector2 AlignmentFactors(TextAnchor a) {
    // Anchors count row by row, three to a row: 5 gives {1, 0.5}, the right edge at middle height.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) / 2.0f, static_cast<float>(i / 3) / 2.0f};
}

}  // namespace

// Sums the children along the group's direction and takes the largest across it. A row of widths
// 30 and 50 with spacing 10 and 5 of padding on either side prefers a width of 100.
Vector2 LayoutGroup::PreferredSize() const {
    const auto items = Items(Object());
    const bool v = IsVertical();
    float along = 0, across = 0;
    for (const auto& it : items) {
        along += v ? it.preferred.y : it.preferred.x;
        across = std::max(across, v ? it.preferred.x : it.preferred.y);
    }
    // The size is unsigned, so subtracting one from an empty list would wrap round to a huge
    // count.
    if (!items.empty()) along += spacing * static_cast<float>(items.size() - 1);
    const float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
    return v ? Vector2{across + padX, along + padY} : Vector2{along + padX, across + padY};
}

// Holds the group's rectangle and settings and also each child's resulting anchors, position and
// size. A child moved or resized from elsewhere therefore changes it too, and gets laid out again.
// The order of the children counts as well.
std::vector<float> LayoutGroup::Signature() const {
    std::vector<float> sig;
    const Rect r = Object().Transform().LocalRect();
    sig.insert(sig.end(),
               {r.width, r.height, padding.left, padding.right, padding.top, padding.bottom, spacing,
                static_cast<float>(childAlignment), static_cast<float>(childControlWidth),
                static_cast<float>(childControlHeight), static_cast<float>(childForceExpandWidth),
                static_cast<float>(childForceExpandHeight), static_cast<float>(reverseArrangement)});
    for (const Item& it : Items(Object())) {
        const RectTransform& t = it.object->Transform();
        sig.insert(sig.end(),
                   {static_cast<float>(it.object->Id()), it.preferred.x, it.preferred.y, t.anchorMin.x,
                    t.anchorMin.y, t.anchorMax.x, t.anchorMax.y, t.anchoredPosition.x, t.anchoredPosition.y,
                    t.sizeDelta.x, t.sizeDelta.y, t.pivot.x, t.pivot.y});
    }
    return sig;
}

void LayoutGroup::LayoutIfChanged() {
    // The group, its settings and every child as the last layout left them: nothing to do.
    if (laidOut && Signature() == lastSignature) return;
    SetLayout();
    // Taken after SetLayout, because the layout itself changes the child values in it; a signature
    // taken before would differ on the next pass.
    lastSignature = Signature();
    laidOut = true;
}

void LayoutGroup::SetLayout() {
    auto items = Items(Object());
    if (reverseArrangement) std::reverse(items.begin(), items.end());
    const bool v = IsVertical();
    const Rect r = Object().Transform().LocalRect();
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    // From here "along" is the direction the children follow one another and "across" the other,
    // so one routine serves rows and columns.
    const float innerAlong = v ? innerH : innerW;
    const float innerAcross = v ? innerW : innerH;
    const bool controlAlong = v ? childControlHeight : childControlWidth;
    const bool controlAcross = v ? childControlWidth : childControlHeight;
    const bool expandAlong = v ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = v ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2> sizes;
    float total = 0;
    for (const auto& it : items) {
        Vector2 s = controlAlong || controlAcross ? it.preferred : it.object->Transform().Size();
        float& a = v ? s.y : s.x;
        float& c = v ? s.x : s.y;
        if (controlAcross && expandAcross) c = innerAcross;
        sizes.push_back(s);
        total += a;
    }
    const float gaps = items.empty() ? 0 : spacing * static_cast<float>(items.size() - 1);
    if (controlAlong && expandAlong && !items.empty()) {
        // Free space is shared equally on top of each child's size. With 300 inside, sizes 50 and
        // 70 and a gap of 10, each gains 85 and they become 135 and 155. Children that already
        // overflow are not shrunk.
        const float extra = std::max(0.0f, innerAlong - total - gaps) / static_cast<float>(items.size());
        total = 0;
        for (auto& s : sizes) {
            (v ? s.y : s.x) += extra;
            total += v ? s.y : s.x;
        }
    }
    const Vector2 align = AlignmentFactors(childAlignment);
    const float alongAlign = v ? align.y : align.x;
    const float acrossAlign = v ? align.x : align.y;
    // Start of the first child, from the free space and the alignment: 200 inside, 100 of children
    // and 10 of gaps leave 90, so the middle starts at 45. With too much content this turns
    // negative, and centred children stick out at both ends.
    float cursor = (innerAlong - total - gaps) * alongAlign;
    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform& t = items[i].object->Transform();
        const Vector2 s = sizes[i];
        // Children are anchored at the top-left corner and placed by their pivots.
        t.anchorMin = t.anchorMax = {0, 1};
        if (controlAlong || controlAcross) {
            // For rows and columns alike, these two conditions come down to childControlHeight for
            // y and childControlWidth for x. An axis the group does not control keeps the child's
            // own sizeDelta.
            if (v ? controlAlong : controlAcross) t.sizeDelta.y = s.y;
            if (v ? controlAcross : controlAlong) t.sizeDelta.x = s.x;
        }
        // With both anchors at one point, sizeDelta is the size itself, which is why the anchors
        // are set first.
        const Vector2 size = t.sizeDelta;
        const float a = v ? size.y : size.x;
        const float c = v ? size.x : size.y;
        const float acrossPos = (innerAcross - c) * acrossAlign;
        float left, top;
        if (v) {
            left = padding.left + acrossPos;
            top = padding.top + cursor;
        } else {
            left = padding.left + cursor;
            top = padding.top + acrossPos;
        }
        // The position is that of the pivot, and y grows upward from the top edge. A child 40 by
        // 20 with left 10, top 5 and a centred pivot lands at {30, -15}.
        t.anchoredPosition = {left + t.pivot.x * size.x, -(top + (1 - t.pivot.y) * size.y)};
        cursor += a + spacing;
    }
}

// Needs a LayoutGroup on the same object and does nothing without one. Axis 0 is the width and 1
// the height; an axis with another fit mode is left alone.
void ContentSizeFitter::SetLayout() {
    const auto* g = Object().GetComponent<LayoutGroup>();
    if (!g) return;
    const Vector2 p = g->PreferredSize();
    if (horizontalFit == FitMode::PreferredSize) Transform().SetSizeWithCurrentAnchors(0, p.x);
    if (verticalFit == FitMode::PreferredSize) Transform().SetSizeWithCurrentAnchors(1, p.y);
}

// The ratio is width over height, so a width of 320 at 1.6 gives a height of 200. Zero or a
// negative ratio leaves the rectangle alone, which also keeps the divisions below valid.
void AspectRatioFitter::SetLayout() {
    if (aspectRatio <= 0) return;
    RectTransform& t = Transform();
    const Vector2 size = t.Size();
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            t.SetSizeWithCurrentAnchors(1, size.x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            t.SetSizeWithCurrentAnchors(0, size.y * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const RectTransform* p = t.Parent();
            if (!p) return;
            const Vector2 ps = p->Size();
            const bool fit = aspectMode == AspectMode::FitInParent;
            // Starts from the parent's full width and switches to its full height if the result is
            // too tall to fit, or too short to cover. In a parent 400 by 200 with ratio 1, fitting
            // gives 200 by 200 and enveloping 400 by 400.
            float w = ps.x, h = ps.x / aspectRatio;
            if (fit ? h > ps.y : h < ps.y) {
                h = ps.y;
                w = ps.y * aspectRatio;
            }
            t.anchorMin = {0, 0};
            t.anchorMax = {1, 1};
            t.anchoredPosition = {};
            // With the anchors stretched over the parent, sizeDelta is the difference from the
            // parent's size: {-200, 0} for the fitted square, {0, 200} for the enveloping one.
            t.sizeDelta = {w - ps.x, h - ps.y};
            return;
        }
    }
}

void ApplyLayouts(Scene& scene) {
    std::vector<Component*> layouts, texts;
    scene.CollectLatePassComponents(layouts, texts);
    ApplyLayouts(layouts);
}

// Aspect fitters act at once during sorting, so the content fitters and groups that follow already
// see their sizes. The order within `layouts` matters: walking the content fitters backwards
// reaches children first only if parents are listed before their children.
void ApplyLayouts(const std::vector<Component*>& layouts) {
    std::vector<ContentSizeFitter*> fitters;
    std::vector<LayoutGroup*> groups;
    for (Component* c : layouts) {
        if (auto* f = dynamic_cast<AspectRatioFitter*>(c)) {
            if (f->IsActiveAndEnabled()) f->SetLayout();
        } else if (auto* s = dynamic_cast<ContentSizeFitter*>(c)) {
            fitters.push_back(s);
        } else if (auto* g = dynamic_cast<LayoutGroup*>(c)) {
            groups.push_back(g);
        }
    }
    // Deepest fitters first so a parent's group sees its children's fitted sizes.
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) (*it)->SetLayout();
    // Groups go forwards, so with parents listed first a parent sizes a nested group before that
    // group arranges its own children.
    for (LayoutGroup* g : groups)
        if (g->IsActiveAndEnabled()) g->LayoutIfChanged();
}

}  // namespace oudiro

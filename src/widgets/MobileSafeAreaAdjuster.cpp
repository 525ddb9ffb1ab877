/*
 * Fits rectangles to the screen's safe area by changing their width by the left inset plus a
 * margin, for one rectangle or for two lists of them. The changes are relative, so repeating an
 * adjustment adds to the earlier one.
 */
#include "widgets/MobileSafeAreaAdjuster.h"

#include "engine/Engine.h"

namespace oudiro {

Rect MobileSafeArea::GetSafeArea() {
    return Engine::Current().Screen().safeArea;
}

Vector2 MobileSafeArea::GetUnsafeArea() {
    const Rect r = GetSafeArea();
    // As the origin is the bottom-left corner, the safe area's position equals the widths of the
    // left and bottom bands.
    return {r.x, r.y};
}

void MobileSafeAreaAdjuster::AdjustSafeArea() {
    if (expansionType == ExpansionType::Expand)
        ExpandTransform(Transform(), marginPerSide);
    else
        ContractTransform(Transform(), marginPerSide);
}

void MobileSafeAreaAdjuster::ContractTransform(RectTransform& view, float marginPerSide) {
    // An inset of 44 and a margin of 21 turn a width delta of 800 into 735.
    view.sizeDelta.x -= MobileSafeArea::GetUnsafeArea().x + marginPerSide;
}

void MobileSafeAreaAdjuster::ExpandTransform(RectTransform& background, float marginPerSide) {
    background.sizeDelta.x += MobileSafeArea::GetUnsafeArea().x + marginPerSide;
}

void MobileSafeAreaMultiAdjuster::Awake() {
    for (auto& c : contractTransforms)
        if (EngineObject* o = c.Get())
            MobileSafeAreaAdjuster::ContractTransform(o->Transform(), marginPerSide);
    for (auto& e : expandTransforms)
        if (EngineObject* o = e.Get()) MobileSafeAreaAdjuster::ExpandTransform(o->Transform(), marginPerSide);
}

}  // namespace oudiro

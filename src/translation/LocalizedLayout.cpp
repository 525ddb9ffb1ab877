/*
 * Mirrors interface elements between left-to-right and right-to-left by inverting their current
 * state, so each component's isRTL must match what is on screen. UpdateLayout compares that flag
 * with the language and calls the virtual ToggleRTL only on a difference; the derived kinds make
 * their own change and then call the base step, which mirrors the rectangle and inverts the flag.
 * A shared switch counter lets a component that missed an UpdateAll notice it when it is enabled.
 */
#include "translation/LocalizedLayout.h"

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "runtime/TranslateUtility.h"
#include "translation/Localize.h"

namespace oudiro {

namespace {

// Left and right exchanged in the same row; the centre column stays.
TextAnchor Mirrored(TextAnchor anchor) {
    // Anchors count three to a row, so with row 1 value 3 (column 0) becomes 5 and 5 becomes 3,
    // while 4 stays.
    const int row = static_cast<int>(anchor) / 3;
    const int column = static_cast<int>(anchor) % 3;
    return static_cast<TextAnchor>(row * 3 + (column == 1 ? 1 : 2 - column));
}

}  // namespace

uint64_t& LocalizedLayout::Switches() {
    static uint64_t switches = 0;
    return switches;
}

void LocalizedLayout::Awake() {
    // Taking the current count here keeps OnEnable from treating switches made before this
    // component woke as missed ones, which would lay it out even with autoChangeLayout off.
    switchesSeen = Switches();
    if (autoChangeLayout) UpdateLayout();
}

void LocalizedLayout::OnEnable() {
    if (switchesSeen != Switches()) UpdateLayout();
}

void LocalizedLayout::UpdateLayout() {
    switchesSeen = Switches();
    // Mirroring twice restores the old layout, so the comparison is what makes repeated calls
    // harmless.
    if (isRTL != TranslateUtility::IsRight2Left()) ToggleRTL();
}

void LocalizedLayout::ToggleRTL() {
    if (!DontLocalizeLayout()) FlipLayout(Transform());
    // Inverted even when the rectangle is left alone, because the derived kinds have already made
    // their own change for the new side.
    isRTL = !isRTL;
}

void LocalizedLayout::SetRTL(bool value) {
    if (value != isRTL) ToggleRTL();
}

void LocalizedLayout::ToggleComponentAndChildren() {
    // Each component toggles from its own side, so a child that differed from this element before
    // the call still differs after it.
    for (LocalizedLayout* layout : Object().GetComponentsInChildren<LocalizedLayout>(true))
        layout->ToggleRTL();
}

void LocalizedLayout::ToggleComponentAndChildren(bool isRight) {
    if (isRight != isRTL) ToggleComponentAndChildren();
}

void LocalizedLayout::UpdateAll() {
    if (Engine* engine = Engine::TryCurrent()) UpdateAll(engine->GetScene());
}

void LocalizedLayout::UpdateAll(Scene& scene) {
    // Counted before the loop so that the components reached below record the new value, and those
    // not reached keep an older one for OnEnable to find.
    ++Switches();
    for (LocalizedLayout* layout : scene.FindObjectsOfType<LocalizedLayout>()) layout->UpdateLayout();
}

void LocalizedLayout::FlipLayout(RectTransform& rect) {
    // The old minimum is kept because the next line overwrites it. Anchors 0.1 to 0.3 become 0.7
    // to 0.9, so minimum and maximum keep their order, and a pivot of 0.25 becomes 0.75.
    const float minX = rect.anchorMin.x;
    rect.anchorMin.x = 1 - rect.anchorMax.x;
    rect.anchorMax.x = 1 - minX;
    rect.anchoredPosition.x = -rect.anchoredPosition.x;
    rect.pivot.x = 1 - rect.pivot.x;
}

void LocalizedLayout::ReverseChildren(EngineObject& object) {
    const int count = static_cast<int>(object.ChildCount());
    // The last child moves to slot i each time: A B C becomes C A B, then C B A, and the final
    // pass changes nothing.
    for (int i = 0; i < count; ++i) object.GetChild(static_cast<size_t>(count - 1))->SetSiblingIndex(i);
}

void LocalizedGroupLayout::ToggleRTL() {
    ReverseChildren(Object());
    LocalizedLayout::ToggleRTL();
}

void LocalizedLayoutGroup::ToggleRTL() {
    if (LayoutGroup* group = layoutGroup.Get()) {
        group->childAlignment = Mirrored(group->childAlignment);
        if (localizeChildOrder) ReverseChildren(group->Object());
        if (localizeLayoutPadding) {
            group->SetEnabled(false);
            std::swap(group->padding.left, group->padding.right);
            group->SetEnabled(true);
        }
    }
    LocalizedLayout::ToggleRTL();
}

void LocalizedImageLayout::ToggleRTL() {
    if (Image* target = image.Get()) {
        if (flipObjectHorizonatlly) target->Transform().localScale.x = -target->Transform().localScale.x;
        // isRTL still holds the old side here, since the base step inverts it last: going from
        // false to true picks onSprite. The swap needs both sprites set.
        if (onSprite && offSprite) target->sprite = isRTL ? offSprite : onSprite;
    }
    LocalizedLayout::ToggleRTL();
}

void LocalizedTextLayout::ToggleRTL() {
    if (Text* target = text.Get()) LocalizedLabelLayout::ToggleTextAlignment(*target);
    LocalizedLayout::ToggleRTL();
}

void LocalizedLabelLayout::Awake() {
    // The text is found before the base Awake, which may toggle at once and would otherwise skip
    // the alignment.
    if (!text.Get()) text = MakeWeak(Object().GetComponent<Text>());
    LocalizedLayout::Awake();
}

void LocalizedLabelLayout::ToggleRTL() {
    if (Text* target = text.Get()) ToggleTextAlignment(*target);
    LocalizedLayout::ToggleRTL();
}

void LocalizedLabelLayout::ToggleTextAlignment(Text& target) {
    target.alignment = Mirrored(target.alignment);
}

void LocalizedMultipleLabelLayout::ToggleRTL() {
    for (const WeakRef<Text>& t : texts)
        if (Text* target = t.Get()) LocalizedLabelLayout::ToggleTextAlignment(*target);
    LocalizedLayout::ToggleRTL();
}

void LocalizedMultipleLabelLayout::LinkAllChildren() {
    texts.clear();
    for (Text* t : Object().GetComponentsInChildren<Text>(true)) {
        texts.push_back(MakeWeak(t));
        if (Localize* localize = t->Object().GetComponent<Localize>()) localize->fixAlignmentRTL = false;
    }
}

}  // namespace oudiro

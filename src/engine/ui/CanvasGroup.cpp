/*
 * Answers what the canvas groups at and above an object allow, and drives buttons from those
 * answers. One upward walk serves the alpha, interaction and raycast questions, each passing its
 * own test. A button asks it before raising a click and while choosing its state; its per-frame
 * update compares that state with the one last shown and touches the target image only on a
 * change.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

namespace {
// Walks from the object to the root, calling f on live, enabled groups until f returns false. A
// group that ignores its parents stops the walk only after the rest of its object's components
// have been seen.
template <class F>
void ForGroupsUp(const EngineObject& object, F&& f) {
    for (const EngineObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->Enabled() || !g->IsAlive()) continue;
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const EngineObject& object) {
    float a = 1;
    ForGroupsUp(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const EngineObject& object) {
    bool ok = true;
    // The assigned value is also the walk's answer, so the first refusing group ends it and leaves
    // ok false.
    ForGroupsUp(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const EngineObject& object) {
    bool ok = true;
    ForGroupsUp(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

SelectionState Button::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return SelectionState::Normal;
    // A pressed button is usually hovered as well, so the press is tested first.
    if (engine->Events().HoldsClickOn(&Object())) return SelectionState::Pressed;
    for (EngineObject* o : engine->Events().Hovered())
        if (o == &Object()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Image* Button::Target() const {
    if (Image* t = targetGraphic.Get()) return t;
    return Object().GetComponent<Image>();
}

void Button::Update() {
    if (transition == Transition::None) return;
    const SelectionState state = CurrentSelectionState();
    // applied lets the first pass go through even though shown already starts as Normal.
    if (applied && state == shown) return;
    ApplyTransition(state);
}

void Button::ApplyTransition(SelectionState state) {
    shown = state;
    applied = true;
    Image* image = Target();
    if (!image) return;
    if (transition == Transition::ColorTint) {
        Color c = colors.normalColor;
        if (state == SelectionState::Highlighted) c = colors.highlightedColor;
        if (state == SelectionState::Pressed) c = colors.pressedColor;
        if (state == SelectionState::Selected) c = colors.selectedColor;
        if (state == SelectionState::Disabled) c = colors.disabledColor;
        // The product is capped at 1 per channel: 0.78 with a multiplier of 2 would be 1.56.
        const float m = colors.colorMultiplier;
        image->stateTint = Color{std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
                                 std::min(1.0f, c.a * m)};
    } else if (transition == Transition::SpriteSwap) {
        // Stays null for Normal, which takes off the sprite of the earlier state.
        const Sprite* s = nullptr;
        if (state == SelectionState::Highlighted) s = spriteState.highlightedSprite;
        if (state == SelectionState::Pressed) s = spriteState.pressedSprite;
        if (state == SelectionState::Selected) s = spriteState.selectedSprite;
        if (state == SelectionState::Disabled) s = spriteState.disabledSprite;
        image->overrideSprite = s;
    }
}

}  // namespace oudiro

/*
 * Turns presses, clicks and disabling into the button's look and actions. The setters and the
 * pointer handlers feed DoStateTransition(), which drops repeats, applies the extra transitions
 * and then scales the transform. interactionDisabled is separate from IsInteractable(): while it
 * is set only the Disabled state gets through, yet clicks are still handled and can open an
 * explanation bubble. The bubble's hide event clears what the button remembers about it, so a
 * later tap can open another.
 */
#include "widgets/FeltboxButton.h"

#include <cmath>

#include "appservices/Configs.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "runtime/TranslateUtility.h"
#include "sound/SFXConfig.h"
#include "visuals/GameConfig.h"
#include "widgets/InfoPanel.h"

namespace oudiro {

void FeltboxButtonTransitions::Initialize() {
    if (EngineObject* o = pressedYOverrideTransform.Get())
        startingOffset = o->Transform().anchoredPosition.y;
    else if (Text* t = text.Get())
        startingOffset = t->Transform().OffsetMin().y;
}

void FeltboxButtonTransitions::SetNormal() {
    SetColor(normalColor);
    SetOffset(0);
}

void FeltboxButtonTransitions::SetPressed() {
    SetColor(pressedColor);
    SetOffset(pressedYOffset);
}

void FeltboxButtonTransitions::SetDisabled() {
    SetColor(disabledColor);
    SetOffset(pressedYOffset);
}

void FeltboxButtonTransitions::SetColor(Color color) {
    if (Text* t = text.Get()) t->color = color;
    for (const auto& ref : otherGraphics)
        if (Graphic* g = ref.Get()) g->color = color;
}

// The shift counts from startingOffset, not from the current place: with 10 and an offset of -4 it
// lands on 6 however often it is called. The target is chosen in the same order as in
// Initialize(), so change both together.
void FeltboxButtonTransitions::SetOffset(float offset) {
    if (EngineObject* o = pressedYOverrideTransform.Get()) {
        o->Transform().anchoredPosition.y = startingOffset + offset;
    } else if (Text* t = text.Get()) {
        RectTransform& rt = t->Transform();
        rt.SetOffsetMin({rt.OffsetMin().x, startingOffset + offset});
    }
}

void FeltboxButton::InteractionDisabled(bool value) {
    if (value == interactionDisabled) return;
    // Set before the transition, since DoStateTransition() turns away the Normal state while the
    // flag is still true.
    interactionDisabled = value;
    DoStateTransition(value || !IsInteractable() ? SelectionState::Disabled : SelectionState::Normal, true);
}

void FeltboxButton::SetDisabledWithMessage(const std::string& messageKey) {
    // Stored even when the button is already disabled, so the message can be changed without a new
    // transition.
    disabledTranslationKey = messageKey;
    if (interactionDisabled) return;
    interactionDisabled = true;
    DoStateTransition(SelectionState::Disabled, true);
}

void FeltboxButton::ProcessStateTransition() {
    DoStateTransition(
        IsInteractable() && !interactionDisabled ? SelectionState::Normal : SelectionState::Disabled, true);
}

void FeltboxButton::InfoPanelWillHide(Loomwork::View&) {
    isInfoPanelShown = false;
    infoPanel = {};
    infoPanelHide.Remove();
}

void FeltboxButton::OnEnable() {
    if (interactionDisabled) DoStateTransition(SelectionState::Disabled, true);
}

void FeltboxButton::Start() {
    if (!extraTransitions) return;
    extraTransitions->Initialize();
    if (!IsInteractable() || interactionDisabled) extraTransitions->SetDisabled();
}

void FeltboxButton::OnDestroy() {
    // The scale tween carries this pointer as its id and is stopped by it. With no current engine
    // the call is left out.
    if (Engine::TryCurrent()) Tweens::Kill(this);
}

void FeltboxButton::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) DoStateTransition(SelectionState::Pressed, false);
}

void FeltboxButton::OnPointerUp(const PointerEventData&) {
    if (IsInteractable()) DoStateTransition(SelectionState::Normal, false);
    if (extraTransitions && IsInteractable() && !interactionDisabled) extraTransitions->SetNormal();
}

void FeltboxButton::OnPointerClick(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // An enabled button just clicks. A disabled one with a key shows the bubble, and one without a
    // key shows nothing; raiseOnClickEventWhenDisabled lets the click through in both disabled
    // cases.
    const bool messageCase = interactionDisabled && !disabledTranslationKey.empty();
    if (!disableClickSFX) {
        // A standard exception from the sound is logged here, so the click still goes on.
        try {
            Configs::SFX().PlaySound(SoundEffects::Click);
        } catch (const std::exception& ex) {
            EngineLog::Exception(ex);
        }
    }
    if (messageCase) ShowInfoPanel();
    if (!interactionDisabled || raiseOnClickEventWhenDisabled) Button::OnPointerClick(e);
}

void FeltboxButton::ShowInfoPanel() {
    // A tap that lands in one frame closes the old bubble on its press before the click opens a
    // fresh one, as a press and release in separate frames would.
    if (InfoPanel* old = infoPanel.Get(); old && Engine::Current().GetInput().GetPointerDown()) old->Hide();
    if (isInfoPanelShown) return;
    EngineObject* bubbleTemplate = nullptr;
    try {
        bubbleTemplate = Configs::GameConfig().infoPanel.Get();
    } catch (const std::exception& ex) {
        EngineLog::Exception(ex);
    }
    if (!bubbleTemplate) {
        EngineLog::Warning("FeltboxButton has no info panel template to explain " + disabledTranslationKey);
        return;
    }
    InfoPanel* panel = InfoPanel::CreateInfoPanel(
        *bubbleTemplate, TranslateUtility::Translate(disabledTranslationKey), &Object());
    if (!panel) return;
    infoPanel = MakeWeak(panel);
    infoPanelHide = panel->OnViewWillHide.Add([this](Loomwork::View& v) { InfoPanelWillHide(v); });
    isInfoPanelShown = true;
}

SelectionState FeltboxButton::CurrentSelectionState() const {
    return interactionDisabled ? SelectionState::Disabled : Button::CurrentSelectionState();
}

void FeltboxButton::DoStateTransition(SelectionState state, bool instant) {
    if (interactionDisabled && state != SelectionState::Disabled) return;
    // The extra 100 tells the two kinds of disabled apart: a Disabled recorded as n without the
    // flag becomes n + 100 once interactionDisabled is set, so it is not dropped as a repeat.
    const int key = static_cast<int>(state) + (interactionDisabled ? 100 : 0);
    if (key == dirtyFlag) return;
    if (extraTransitions) {
        if (state == SelectionState::Normal)
            extraTransitions->SetNormal();
        else if (state == SelectionState::Pressed)
            extraTransitions->SetPressed();
        else if (state == SelectionState::Disabled)
            extraTransitions->SetDisabled();
    }
    dirtyFlag = key;
    if (scaleAnimationEnabled) AnimateScale(state, instant);
}

void FeltboxButton::AnimateScale(SelectionState state, bool instant) {
    RectTransform& rt = Transform();
    // Kept from the first call on, so shrinking is measured from the full size: 1 goes to 0.95,
    // and a second press does not make it 0.9025.
    if (!originalScale) originalScale = rt.localScale;
    Vector3 target = *originalScale;
    if (state == SelectionState::Pressed)
        target = {target.x * scaleAnimationPercentage, target.y * scaleAnimationPercentage,
                  target.z * scaleAnimationPercentage};
    const float larger = std::max(std::fabs(rt.localScale.x), std::fabs(target.x));
    if (std::fabs(rt.localScale.x - target.x) < larger * 1e-6f) return;
    if (instant) {
        rt.localScale = target;
        return;
    }
    // A tween from an earlier press or release may still be running under this id, and two would
    // write the same scale.
    Tweens::Kill(this);
    RectTransform* p = &rt;
    auto from = std::make_shared<Vector3>();
    // The tween runs a plain 0 to 1. The getter notes the scale held when the start value is asked
    // for, so a release during a press grows from there: from 0.96 to 1, t = 0.5 gives 0.98.
    Tweens::To(
        [p, from] {
            *from = p->localScale;
            return 0.0f;
        },
        [p, from, target](float t) {
            p->localScale = {from->x + (target.x - from->x) * t, from->y + (target.y - from->y) * t,
                             from->z + (target.z - from->z) * t};
        },
        1, scaleAnimationDuration)
        .SetTarget(Watch())
        .SetId(this);
}

}  // namespace oudiro

/*
 * Draws the missions button from a UserMissionState: badge, icon, countdown and highlight. The
 * functions keep no state of their own. A countdown is found again through its label, which serves
 * as the tween's id, and the highlight lives in a Tween the caller owns and passes in on each
 * call.
 */
#include "tabmenu/MissionsButtonLook.h"

#include <string>

#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "tabmenu/PlayView.h"
#include "translation/TextCounterExtensions.h"
#include "widgets/ShineAnimation.h"

namespace oudiro::MissionsButtonLook {

void ShowBadge(BadgeButton& button, const UserMissionState& state) {
    // The badge is hidden first, so every early return below leaves it hidden. With three missions
    // completed and one of them collected, the label reads 2 and the badge comes back.
    EngineObject* badge = button.badgeParent.Get();
    if (badge) badge->SetActive(false);
    if (!state.hasSelectedSet || !state.currentSet) return;
    const int count = PlayTabRules::UncollectedCompleted(*state.currentSet);
    if (count <= 0) return;
    if (Text* label = button.badgeLabel.Get()) label->SetText(std::to_string(count));
    if (badge) badge->SetActive(true);
}

void ShowIcon(ShineAnimation* shine, const Sprite* selected, const Sprite* unselected, bool hasSelectedSet) {
    if (shine)
        if (Image* image = shine->image.Get()) image->sprite = hasSelectedSet ? selected : unselected;
}

void StopTimer(Text* label) {
    if (label) Tweens::Kill(label);
}

void ShowTimer(Text* label, const UserMissionState& state, std::function<void()> onDone) {
    if (!label) return;
    const bool selected = state.hasSelectedSet && state.currentSet;
    if (EngineObject* container = label->Object().Parent()) container->SetActive(selected);
    if (!selected) return;
    // Ends the countdown already running on this label, so that two of them never write to the
    // same text.
    StopTimer(label);
    if (state.currentSet->IsExpired()) {
        label->SetText("Expired");
        return;
    }
    // The label doubles as the tween's id, which is what StopTimer passes to Kill.
    TextCounterExtensions::StartCountdownTimer(*label, state.currentSet->TimeUntilExpirey(),
                                               CountdownFormat::DigitsMaxHours)
        .SetId(label)
        .OnComplete(std::move(onDone));
}

void Highlight(Tween& tween, BadgeButton& button, WeakRef<ShineAnimation> shine, bool enable,
               std::function<void()> onRound) {
    // A round still running is killed before its handle is dropped, since the handle is the only
    // way to reach it here.
    if (tween.IsActive()) tween.Kill();
    tween = {};
    EngineObject* badge = button.badgeParent.Get();
    EngineObject* body = badge ? badge->Parent() : nullptr;
    if (!body) return;
    RectTransform& target = body->Transform();
    if (!enable) {
        // A killed round may stop halfway through a scale, so switching off puts the size back to
        // 1.
        target.localScale = HighlightScaleDown;
        return;
    }
    // One round takes 2.5 seconds: the shine starts at once, 2 seconds pass, then 0.25 up to 1.1
    // and 0.25 back to 1. The scaled object is the badge's parent, so the badge grows along with
    // it.
    Sequence s = Tweens::MakeSequence();
    s.AppendCallback([shine] {
        if (ShineAnimation* a = shine.Get()) a->Play();
    });
    s.AppendInterval(HighlightScaleDelay);
    s.Append(Tweens::Scale(target, HighlightScaleUp.x, HighlightScaleDuration).SetEase(Ease::InOutSine));
    s.Append(Tweens::Scale(target, HighlightScaleDown.x, HighlightScaleDuration).SetEase(Ease::InOutSine));
    s.OnComplete(std::move(onRound));
    s.SetTarget(body->Watch());
    tween = s;
}

}  // namespace oudiro::MissionsButtonLook

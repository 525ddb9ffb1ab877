/*
 * Builds the tweens that fly, scale, turn and fade table cards. The simple ones forward to
 * CardTweenSteps, while the flip is a sequence that swaps the face halfway. The combined flights
 * start several tweens side by side and return just the move, so a caller's completion step
 * follows the move and not the turn. Moves, scales and turns carry one shared tag, by which
 * DoKillAllTweens() finds them.
 */
#include "table/UITrixCardAnimations.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "table/CardTweenSteps.h"
#include "table/UICardWidget.h"

namespace oudiro {

namespace {
constexpr float FlipDelay = 0.15f;
constexpr float FlightDuration = 0.7f;
constexpr float FlipHalf = 0.14f;
constexpr float HalfTurnDuration = 0.75f;
}  // namespace

// The address of the static is the identity; its value is never read.
const void* UITrixCardAnimations::animationTarget() {
    static const char tag = 0;
    return &tag;
}

Tween UITrixCardAnimations::DoMove(UICardWidget& card, RectTransform& target, Vector2 offset,
                                   float duration) {
    return CardTweenSteps::Move(card, target, offset, duration, animationTarget());
}

Tween UITrixCardAnimations::DoScale(UICardWidget& card, Vector2 size, float duration) {
    return CardTweenSteps::Scale(card, size, duration, animationTarget());
}

Tween UITrixCardAnimations::DoMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset,
                                           Vector2 size) {
    return CardTweenSteps::MoveAndScale(card, target, offset, size, animationTarget());
}

Tween UITrixCardAnimations::DoFadeOut(UICardWidget& card, bool disableWhenComplete) {
    return CardTweenSteps::Fade(card, 0, disableWhenComplete);
}

Tween UITrixCardAnimations::DoFade(UICardWidget& card, float alpha) {
    return CardTweenSteps::Fade(card, alpha, false);
}

Tween UITrixCardAnimations::DoFlip(UICardWidget& card, bool faceUp, float delay) {
    const void* tag = animationTarget();
    Tween straighten = CardTweenSteps::RotateLocal(card, {0, 0, 0}, FlipHalf, true, tag);
    if (card.isFacingUp == faceUp) return straighten;
    UICardWidget* c = &card;
    // Read when the flip is requested, before the delay has passed.
    const Vector3 start = card.LocalEuler();
    Sequence seq = Tweens::MakeSequence();
    seq.AppendInterval(delay);
    seq.Append(
        CardTweenSteps::RotateLocal(card, {start.x + 70, start.y + 90, start.z}, FlipHalf, false, tag));
    seq.AppendCallback([c, faceUp] {
        c->FlipImmediately(faceUp);
        c->SetWorldEuler({-70, -90, 0});
    });
    // Nested, it takes its start value when the sequence reaches it.
    seq.Append(straighten);
    seq.SetTarget(card.Object().Watch()).SetId(tag);
    return seq;
}

Tween UITrixCardAnimations::DoFlipAndMove(UICardWidget& card, RectTransform& target, Vector2 offset,
                                          bool faceUp) {
    // The flip runs beside the move and ends at 0.43 seconds, within the flight of 0.7.
    DoFlip(card, faceUp, FlipDelay);
    return DoMove(card, target, offset, FlightDuration);
}

Tween UITrixCardAnimations::DoFlipAndMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset,
                                                  bool isSpecialCard, bool faceUp, Vector2 size) {
    DoFlip(card, faceUp, FlipDelay);
    DoScale(card, size, FlightDuration).SetEase(Ease::InOutSine);
    if (isSpecialCard) {
        // Adding the local z angles up to the root gives the target's turn in the world. A sum of
        // 30 ends the card at 210, a sum of -30 at -210.
        float targetZ = 0;
        for (const EngineObject* o = &target.Object(); o; o = o->Parent())
            targetZ += o->Transform().localRotationZ;
        CardTweenSteps::RotateWorld(card, {0, 0, SpecialHalfTurnEnd(targetZ)}, HalfTurnDuration, false,
                                    animationTarget())
            .SetEase(Ease::InOutExpo);
    }
    return DoMove(card, target, offset, FlightDuration);
}

int UITrixCardAnimations::DoKillAllTweens() {
    return Tweens::Kill(animationTarget(), false);
}

}  // namespace oudiro

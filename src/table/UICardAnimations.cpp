/*
 * Starts the card widgets' movement, growth, fades and flips by passing fixed timings and a shared
 * tag to CardTweenSteps. Moves and scales are given the tag, which lets DoKillAllTweens find them
 * without a list of cards.
 */
#include "table/UICardAnimations.h"

#include "engine/tween/Tweens.h"
#include "table/CardTweenSteps.h"
#include "table/UICardWidget.h"

namespace oudiro {

namespace {
constexpr float FlipDelay = 0.15f;
constexpr float FlightDuration = 0.7f;
}  // namespace

const void* UICardAnimations::animationTarget() {
    // Only the address matters: it is a unique key for the tween system, and the value is not
    // read.
    static const char tag = 0;
    return &tag;
}

Tween UICardAnimations::DoMove(UICardWidget& card, RectTransform& target, Vector2 offset, float duration) {
    return CardTweenSteps::Move(card, target, offset, duration, animationTarget());
}

Tween UICardAnimations::DoScale(UICardWidget& card, Vector2 size, float duration) {
    return CardTweenSteps::Scale(card, size, duration, animationTarget());
}

Tween UICardAnimations::DoMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset,
                                       Vector2 size) {
    return CardTweenSteps::MoveAndScale(card, target, offset, size, animationTarget());
}

Tween UICardAnimations::DoFadeOut(UICardWidget& card, bool disableWhenComplete) {
    return CardTweenSteps::Fade(card, 0, disableWhenComplete);
}

Tween UICardAnimations::DoFade(UICardWidget& card, float alpha) {
    return CardTweenSteps::Fade(card, alpha, false);
}

// The flip waits 0.15 s while the 0.7 s flight is already under way. The returned tween is the
// move alone, so chaining on it doesn't wait for the flip.
Tween UICardAnimations::DoFlipAndMove(UICardWidget& card, RectTransform& target, Vector2 offset,
                                      bool faceUp) {
    card.FlipAnimated(faceUp, FlipDelay, false);
    return DoMove(card, target, offset, FlightDuration);
}

Tween UICardAnimations::DoFlipAndMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset,
                                              bool faceUp, Vector2 size) {
    card.FlipAnimated(faceUp, FlipDelay, false);
    // Eased here because the caller gets only the move back and can't reach this tween.
    DoScale(card, size, FlightDuration).SetEase(Ease::InOutSine);
    return DoMove(card, target, offset, FlightDuration);
}

int UICardAnimations::DoKillAllTweens() {
    return Tweens::Kill(animationTarget(), false);
}

}  // namespace oudiro

#pragma once

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace oudiro {

class RectTransform;
class UICardWidget;

// The table's own copy of the card tweens, for the pile's flights of played cards and taken
// tricks: its flip straightens the card and is not blocked by a running one, and a special card
// makes a half turn in flight. Tagged with its own identity, apart from UICardAnimations.
struct UITrixCardAnimations {
    static const void* animationTarget();

    static Tween DoMove(UICardWidget& card, RectTransform& target, Vector2 offset, float duration);
    static Tween DoScale(UICardWidget& card, Vector2 size, float duration);
    static Tween DoMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset, Vector2 size);
    static Tween DoFadeOut(UICardWidget& card, bool disableWhenComplete);
    static Tween DoFade(UICardWidget& card, float alpha);
    static Tween DoFlip(UICardWidget& card, bool faceUp, float delay);
    static Tween DoFlipAndMove(UICardWidget& card, RectTransform& target, Vector2 offset, bool faceUp);
    static Tween DoFlipAndMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset,
                                       bool isSpecialCard, bool faceUp, Vector2 size);
    // The z angle a special card ends its half turn at, flying to a target turned `targetZ`.
    static float SpecialHalfTurnEnd(float targetZ) { return targetZ > 0 ? targetZ + 180 : targetZ - 180; }
    static int DoKillAllTweens();
};

}  // namespace oudiro

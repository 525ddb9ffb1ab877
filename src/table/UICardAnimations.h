#pragma once

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace oudiro {

class RectTransform;
class UICardWidget;

// The card widgets' own tweens: moves with half-way re-parenting, growth, fades and flips. Every
// tween started here carries the class's tag, so DoKillAllTweens stops all of them (not the
// cards' own colour tweens, nor the table copy's). Positions are world positions; `target` is
// the destination and new parent.
//
//   UICardAnimations::DoMove(card, seatCards, {0, 0}, 0.7f);   // under seatCards from 0.35 s on
struct UICardAnimations {
    static const void* animationTarget();

    static Tween DoMove(UICardWidget& card, RectTransform& target, Vector2 offset, float duration);
    static Tween DoScale(UICardWidget& card, Vector2 size, float duration);
    static Tween DoMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset, Vector2 size);
    static Tween DoFadeOut(UICardWidget& card, bool disableWhenComplete);
    static Tween DoFade(UICardWidget& card, float alpha);
    static Tween DoFlipAndMove(UICardWidget& card, RectTransform& target, Vector2 offset, bool faceUp);
    static Tween DoFlipAndMoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset, bool faceUp,
                                       Vector2 size);
    // Kills every tween of this class without completing it; returns how many.
    static int DoKillAllTweens();
};

}  // namespace oudiro

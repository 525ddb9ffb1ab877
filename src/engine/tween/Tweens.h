#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace oudiro {

class AudioSource;
class CanvasGroup;
class Graphic;
class RectTransform;

// Makes tweens on the running engine's tween runner. Each shortcut takes its target's start
// value when the tween begins and dies with the target's object.
struct Tweens {
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween AnchorPos(RectTransform& rt, Vector2 position, float duration);
    static Tween AnchorPosX(RectTransform& rt, float x, float duration);
    static Tween AnchorPosY(RectTransform& rt, float y, float duration);
    static Tween Scale(RectTransform& rt, float scale, float duration);
    static Tween ScaleY(RectTransform& rt, float y, float duration);
    static Tween Volume(AudioSource& source, float volume, float duration);
    static Sequence MakeSequence();

    // Kills the running tweens tagged `id`, without completing them unless asked; returns how many.
    static int Kill(TweenId id, bool complete = false);
    static int Kill(const void* id, bool complete = false) { return Kill(IdOf(id), complete); }
    static bool IsTweening(TweenId id);
};

}  // namespace oudiro

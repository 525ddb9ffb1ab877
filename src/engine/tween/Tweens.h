#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace oudiro {

class AudioSource;
class CanvasGroup;
class Graphic;
class RectTransform;

// How a rotation tween reaches its end angle (degrees): the literal difference (0 to 720 turns
// twice), the shortest way round (350 to 10 goes 20 degrees forward), or the end added to the
// start.
enum class RotateMode { Literal, Shortest, Add };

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
    static Tween ScaleX(RectTransform& rt, float x, float duration);
    static Tween ScaleY(RectTransform& rt, float y, float duration);
    static Tween Rotate(RectTransform& rt, float degrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    // Moves the anchored position from where it is through `points` on a Catmull-Rom curve, each
    // stretch given time in proportion to its straight length.
    static Tween Path(RectTransform& rt, std::vector<Vector2> points, float duration);
    static Tween Volume(AudioSource& source, float volume, float duration);
    static Sequence MakeSequence();

    // Kills the running tweens tagged `id`, without completing them unless asked; returns how many.
    static int Kill(TweenId id, bool complete = false);
    static int Kill(const void* id, bool complete = false) { return Kill(IdOf(id), complete); }
    static bool IsTweening(TweenId id);
};

}  // namespace oudiro

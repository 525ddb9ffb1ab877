#pragma once

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace oudiro {

class EngineObject;
class RectTransform;
class UICardWidget;

// The tween steps the two card tween utilities share; each passes its own tag.
namespace CardTweenSteps {
// Re-parents under `target` at half the duration; a card destroyed by then is left alone.
Tween Move(UICardWidget& card, RectTransform& target, Vector2 offset, float duration, const void* tag);
Tween Scale(UICardWidget& card, Vector2 size, float duration, const void* tag);
Tween MoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset, Vector2 size, const void* tag);
Tween Fade(UICardWidget& card, float alpha, bool disableWhenComplete);
// The card's euler angles tweened to `end`, literally or by the shortest way round.
Tween RotateLocal(UICardWidget& card, Vector3 end, float duration, bool shortest, const void* tag);
Tween RotateWorld(UICardWidget& card, Vector3 end, float duration, bool shortest, const void* tag);
// The difference b - a wrapped into (-180, 180].
float WrapDegrees(float d);
}  // namespace CardTweenSteps

}  // namespace oudiro

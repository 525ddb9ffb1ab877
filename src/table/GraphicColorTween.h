#pragma once

#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Tweens a graphic's tint to `to`, starting from its colour when the tween begins; tagged with
// the graphic.
Tween GraphicColorTween(Graphic& graphic, Color to, float duration);

}  // namespace oudiro

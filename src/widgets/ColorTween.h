#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Tweens a graphic's colour from the one it has when the tween begins; dies with the graphic.
inline Tween TweenColor(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    auto from = std::make_shared<Color>();
    return Tweens::To(
               [g, from] {
                   *from = g->color;
                   return 0.0f;
               },
               [g, from, to](float t) {
                   g->color = {from->r + (to.r - from->r) * t, from->g + (to.g - from->g) * t,
                               from->b + (to.b - from->b) * t, from->a + (to.a - from->a) * t};
               },
               1, duration)
        .SetTarget(graphic.Watch());
}

}  // namespace oudiro

/*
 * Blends a graphic's colour through a 0 to 1 progress.
 */
#include "table/GraphicColorTween.h"

#include <memory>

#include "engine/tween/Tweens.h"

namespace oudiro {

Tween GraphicColorTween(Graphic& graphic, Color to, float duration) {
    // Shared by both lambdas: the getter stores the starting colour and the setter blends from it.
    auto from = std::make_shared<Color>();
    Graphic* g = &graphic;
    return Tweens::To(
               [g, from] {
                   *from = g->color;
                   return 0.0f;
               },
               [g, from, to](float t) { g->color = Color::Lerp(*from, to, t); }, 1.0f, duration)
        .SetTarget(graphic.Watch())
        .SetId(g);
}

}  // namespace oudiro

#include "engine/ui/UiRenderer.h"

#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

void BuildDrawList(const Scene& scene, int width, int height, DrawList& out) {
    out.width = width;
    out.height = height;
    out.commands.clear();
    WalkCanvases(scene, [&](Graphic& g, const CanvasWalkState& s) {
        const std::size_t first = out.commands.size();
        g.Draw(out.commands, s.alpha);
        if (!s.clipped) return;
        for (std::size_t i = first; i < out.commands.size(); ++i) {
            out.commands[i].clipped = true;
            out.commands[i].clip = s.clip;
        }
    });
}

}  // namespace oudiro

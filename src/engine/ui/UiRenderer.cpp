#include "engine/ui/UiRenderer.h"

#include "engine/RectTransform.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

namespace {
// Whether two rectangles share any area (touching edges do not count).
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
}  // namespace

void BuildDrawList(const Scene& scene, int width, int height, DrawList& out) {
    out.width = width;
    out.height = height;
    out.commands.clear();
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const bool cullToScreen = width > 0 && height > 0;
    const RectTransform::ReadPass pass;
    WalkCanvases(scene, [&](Graphic& g, const CanvasWalkState& s) {
        if (s.clipped && (s.clip.width <= 0 || s.clip.height <= 0)) return;
        const std::size_t first = out.commands.size();
        g.Draw(out.commands, s.alpha);
        // What lies wholly off the screen or outside the masks above it is dropped here, so
        // neither backend spends anything on it.
        std::size_t kept = first;
        for (std::size_t i = first; i < out.commands.size(); ++i) {
            DrawCommand& c = out.commands[i];
            const bool flat = c.rect.width == 0 && c.rect.height == 0;
            if (!flat &&
                ((cullToScreen && !Overlaps(c.rect, screen)) || (s.clipped && !Overlaps(c.rect, s.clip))))
                continue;
            if (s.clipped) {
                c.clipped = true;
                c.clip = s.clip;
            }
            if (kept != i) out.commands[kept] = std::move(c);
            ++kept;
        }
        out.commands.resize(kept);
    });
}

}  // namespace oudiro

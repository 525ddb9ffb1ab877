/*
 * Collects the root objects that carry an enabled canvas, sorts them, and walks each tree parent
 * before children, handing the graphics to the callback with the alpha, raycast and clip state
 * gathered on the way down. The state is passed by value, so what one branch adds never reaches
 * its siblings.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

namespace {

void Walk(EngineObject& o, CanvasWalkState state,
          const std::function<void(Graphic&, const CanvasWalkState&)>& visit) {
    if (!o.ActiveInHierarchy() || o.IsDestroyRequested()) return;
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->Enabled() || !g->IsAlive()) continue;
        if (g->ignoreParentGroups) {
            // Drops what the ancestors' groups gave, but not the clip, which comes from masks.
            state.alpha = g->alpha;
            state.raycastsBlocked = !g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha;
            state.raycastsBlocked = state.raycastsBlocked || !g->blocksRaycasts;
        }
    }
    const Mask* mask = o.GetComponent<Mask>();
    const bool masking = mask && mask->Enabled();
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsActiveAndEnabled() || !g->IsAlive()) continue;
        if (masking && !mask->showMaskGraphic) continue;
        visit(*g, state);
    }
    // Done after the object's own graphics are visited, so a mask clips only what is below it;
    // nested masks leave their common rectangle.
    if (masking) {
        const Rect r = o.Transform().WorldRect();
        state.clip = state.clipped ? state.clip.Intersect(r) : r;
        state.clipped = true;
    }
    // A copy, so a visit that changes the child list does not upset this loop.
    const std::vector<EngineObject*> kids = o.Children();
    for (EngineObject* k : kids) Walk(*k, state, visit);
}

}  // namespace

void WalkCanvases(const Scene& scene, const std::function<void(Graphic&, const CanvasWalkState&)>& visit) {
    std::vector<EngineObject*> canvases;
    for (EngineObject* r : scene.Roots()) {
        if (r->IsHidden() || !r->ActiveInHierarchy() || r->IsDestroyRequested()) continue;
        const Canvas* c = r->GetCanvasComponent();
        if (c && c->Enabled()) canvases.push_back(r);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](EngineObject* a, EngineObject* b) {
        return a->GetCanvasComponent()->sortingOrder < b->GetCanvasComponent()->sortingOrder;
    });
    for (EngineObject* r : canvases) Walk(*r, {}, visit);
}

}  // namespace oudiro

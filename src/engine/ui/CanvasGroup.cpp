#include "engine/ui/CanvasGroup.h"

#include "engine/EngineObject.h"
#include "engine/ui/Button.h"

namespace oudiro {

namespace {
template <class F>
void ForGroupsUp(const EngineObject& object, F&& f) {
    for (const EngineObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->Enabled() || !g->IsAlive()) continue;
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const EngineObject& object) {
    float a = 1;
    ForGroupsUp(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const EngineObject& object) {
    bool ok = true;
    ForGroupsUp(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const EngineObject& object) {
    bool ok = true;
    ForGroupsUp(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace oudiro

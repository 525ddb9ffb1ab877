/*
 * Plays a press on a button by calling its object's pointer handlers directly, with the release
 * and click scheduled after the hold time.
 */
#include "widgets/ButtonSimulationExtensions.h"

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ui/Button.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
PointerEventData FreshEvent(EngineObject& target) {
    PointerEventData data;
    data.position = data.pressPosition = target.Transform().WorldRect().Center();
    data.target = &target;
    return data;
}
}  // namespace

void ButtonSimulationExtensions::SimulateButtonPress(Button& button, float holdDuration) {
    EngineObject& object = button.Object();
    if (auto* down = object.GetComponent<IPointerDownHandler>()) down->OnPointerDown(FreshEvent(object));
    // The button may be destroyed during the hold, so the delayed step keeps a weak reference
    // instead of a pointer.
    WeakRef<EngineObject> target(&object, object.Watch());
    Routine::GlobalDelay(holdDuration, [target] {
        EngineObject* o = target.Get();
        if (!o) return;
        if (auto* up = o->GetComponent<IPointerUpHandler>()) up->OnPointerUp(FreshEvent(*o));
        // The pointer-up handler may itself destroy the object, so it is checked again before the
        // click.
        if (!target.Get()) return;
        if (auto* click = o->GetComponent<IPointerClickHandler>()) click->OnPointerClick(FreshEvent(*o));
    });
}

}  // namespace oudiro

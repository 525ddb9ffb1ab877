/*
 * Resolves the weak button reference on each call, so without a live button the event is null and
 * SetActive does nothing.
 */
#include "widgets/BadgeButton.h"

#include "engine/EngineObject.h"

namespace oudiro {

Event<>* BadgeButton::onClick() const {
    oudiro::Button* b = button.Get();
    return b ? &b->onClick : nullptr;
}

void BadgeButton::SetActive(bool active) const {
    oudiro::Button* b = button.Get();
    if (!b) return;
    EngineObject* parent = b->Object().Parent();
    (parent ? parent : &b->Object())->SetActive(active);
}

}  // namespace oudiro

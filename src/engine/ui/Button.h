#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

// Raises onClick when tapped while interactable (its own flag and every canvas group above it).
// It needs a raycast-target graphic on its object or below it to be hit.
class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;

    bool IsInteractable() const;
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace oudiro

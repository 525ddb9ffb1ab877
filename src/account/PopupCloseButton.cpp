/*
 * Hides the nearest popup found by walking up from the button's own object at click time; without
 * a Button beside it, nothing is bound.
 */
#include "account/PopupCloseButton.h"

#include "engine/EngineObject.h"
#include "engine/ui/Button.h"
#include "views/Popup.h"

namespace oudiro {

void PopupCloseButton::Awake() {
    Button* button = Object().GetComponent<Button>();
    if (!button) return;
    click = button->onClick.Add([this] {
        for (EngineObject* o = &Object(); o; o = o->Parent())
            if (auto* popup = o->GetComponent<Loomwork::Popup>()) {
                popup->Hide();
                return;
            }
    });
}

}  // namespace oudiro

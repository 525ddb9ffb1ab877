#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/CanvasGroup.h"

namespace oudiro {

// How a canvas toggle takes its hidden group out: left active but not interactable and letting
// input through, or deactivated.
enum class ObjectToggleStyle : std::int32_t { ControlGroupInteractability = 0, ControlObjectActiveState = 1 };

// Cross-fades between two canvas groups. crossFadeAmount is how much the fade-in overlaps the
// fade-out (0 one after the other, 1 together). A disabled toggle switches at once.
class CanvasToggle : public Component {
public:
    bool defaultState = false;
    WeakRef<CanvasGroup> onCanvas;
    WeakRef<CanvasGroup> offCanvas;
    float fadeDuration = 0.2f;
    float crossFadeAmount = 0;
    ObjectToggleStyle toggleStyle = ObjectToggleStyle::ControlGroupInteractability;

    bool IsOn() const { return isOn; }
    // An unchanged value does nothing.
    void SetIsOn(bool value);

protected:
    void Awake() override { isOn = defaultState; }

private:
    void AnimateCanvas(bool state, bool animate);
    bool isOn = false;
};

}  // namespace oudiro

#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace oudiro {

// Tints a set of graphics for a toggle's state. `toggle` is the toggle whose value changes drive
// it (the template's wiring); screens may call UpdateToggleState themselves instead.
class ToggleTintTransitioner : public Component {
public:
    Color onColor{1, 1, 1, 1};
    Color offColor{0.8f, 0.8f, 0.8f, 1};
    std::vector<WeakRef<Graphic>> graphics;
    WeakRef<oudiro::Toggle> toggle;

    void UpdateToggleState(bool isOn);
    // Every graphic in this component's own hierarchy, inactive ones included.
    void SetGraphicsFromChildren();

protected:
    void Awake() override;

private:
    ScopedSubscription subscription;
};

}  // namespace oudiro

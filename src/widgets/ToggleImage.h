#pragma once

#include "engine/Event.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// An image that is also a toggle: it shows onSprite while on and offSprite while off. Starts on.
// Callers wire onValueChanged themselves.
class ToggleImage : public Image {
public:
    const Sprite* offSprite = nullptr;
    const Sprite* onSprite = nullptr;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // An unchanged value does nothing.
    void SetIsOn(bool value);

private:
    bool isOn = true;
};

}  // namespace oudiro

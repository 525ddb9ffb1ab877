#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// An animated on/off switch: the background recolours and the knob slides. Every set, even of
// the value it has, restarts the motion and raises OnChanged, so a screen can set its initial
// state through IsOn and have its handler run.
class ToggleSwitch : public Component {
public:
    WeakRef<Image> image;
    Color imageOnColor{1, 1, 1, 1};
    Color imageOffColor{0.5f, 0.5f, 0.5f, 1};
    WeakRef<Image> otherImage;
    const Sprite* otherImageOnSprite = nullptr;
    const Sprite* otherImageOffSprite = nullptr;
    WeakRef<EngineObject> knobTransform;
    float knobOnPosition = 20;
    float knobOffPosition = -20;
    float animationDuration = 0.35f;
    Ease animationEase = Ease::InOutSine;
    Event<bool> OnChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void Toggle() { SetIsOn(!isOn); }

private:
    bool isOn = false;
};

}  // namespace oudiro

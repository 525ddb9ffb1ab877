#pragma once

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// A small two-colour switch: the knob recolours and slides, the background recolours.
class UISwitch : public Component {
public:
    WeakRef<Graphic> knob;
    WeakRef<Image> bg;
    Color turnedOffBGColor{0.5f, 0.5f, 0.5f, 1};
    Color turnedOffknobColor{0.8f, 0.8f, 0.8f, 1};
    Color turnedOnBGColor{0.2f, 0.7f, 0.3f, 1};
    Color turnedOnknobColor{1, 1, 1, 1};

    void Switch(bool isOn);
};

}  // namespace oudiro

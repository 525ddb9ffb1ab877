#pragma once

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Shows a toggle's state in a graphic's outline: white when on, black when off.
class ToggleViewFilters : public Component {
public:
    WeakRef<Graphic> outline;

    void Toggle(bool isOn);
};

}  // namespace oudiro

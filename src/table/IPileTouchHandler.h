#pragma once

#include "engine/Event.h"

namespace oudiro {

class RectTransform;

// What a hand needs of the pile: the area a dragged card is dropped on, and taps on the pile.
class IPileTouchHandler {
public:
    virtual ~IPileTouchHandler() = default;
    virtual RectTransform& pileAreaTransform() = 0;
    virtual Event<>& onPileTouched() = 0;
};

}  // namespace oudiro

#pragma once

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// A number bubble that hides itself at zero and below.
class NotificationBadge : public Component {
public:
    WeakRef<Text> countLabel;

    int Count() const { return count; }
    void Count(int value);

private:
    int count = -1;
};

}  // namespace oudiro

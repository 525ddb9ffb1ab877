#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace oudiro {

// Put on a popup's close button (beside its Button): a click hides the popup the button sits in.
class PopupCloseButton : public Component {
protected:
    void Awake() override;

private:
    ScopedSubscription click;
};

}  // namespace oudiro

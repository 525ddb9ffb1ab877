#pragma once

#include "engine/EngineRoutine.h"
#include "engine/Liveness.h"
#include "engine/ui/CanvasGroup.h"
#include "widgets/Notifications.h"

namespace oudiro {

// A notification card embedded in the notification view: ShowAnimated fades it in, runs the
// card's own Animate, fades it out and pauses.
struct NotificationBaseView {
    WeakRef<CanvasGroup> mainCanvasGroup;

    virtual ~NotificationBaseView() = default;
    EngineRoutine ShowAnimated(Notifications notification);
    virtual EngineRoutine Animate(Notifications notification) = 0;
};

}  // namespace oudiro

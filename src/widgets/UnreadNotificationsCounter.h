#pragma once

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// An unread counter that can count down from what it shows; it hides (the text's parent object)
// at zero.
class UnreadNotificationsCounter : public Component {
public:
    WeakRef<Image> image;
    WeakRef<Text> counterText;

    void SetUnreadCount(int numUnreadNotifications);
    void DecrementCount();
};

}  // namespace oudiro

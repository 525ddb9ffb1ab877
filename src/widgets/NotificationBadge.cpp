/*
 * Shows a count in a label and hides the badge below one.
 */
#include "widgets/NotificationBadge.h"

#include <string>

#include "engine/EngineObject.h"

namespace oudiro {

void NotificationBadge::Count(int value) {
    // Kept even when hidden, so Count() returns 0 after Count(0).
    count = value;
    if (value >= 1) {
        if (Text* label = countLabel.Get()) label->SetText(std::to_string(value));
        Object().SetActive(true);
    } else {
        Object().SetActive(false);
    }
}

}  // namespace oudiro

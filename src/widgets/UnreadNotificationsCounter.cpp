/*
 * Writes the count into the text and, at zero, hides the text's parent, or the text itself when it
 * has none. The text is the one store of the count, so DecrementCount parses it back.
 */
#include "widgets/UnreadNotificationsCounter.h"

#include <charconv>
#include <string>

#include "engine/EngineObject.h"

namespace oudiro {

void UnreadNotificationsCounter::SetUnreadCount(int numUnreadNotifications) {
    Text* text = counterText.Get();
    if (!text) return;
    EngineObject* shown = text->Object().Parent() ? text->Object().Parent() : &text->Object();
    if (numUnreadNotifications == 0) {
        shown->SetActive(false);
        return;
    }
    text->SetText(std::to_string(numUnreadNotifications));
    shown->SetActive(true);
}

void UnreadNotificationsCounter::DecrementCount() {
    Text* text = counterText.Get();
    if (!text) return;
    const std::string& s = text->GetText();
    int shown = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), shown);
    // Text that is not wholly a number, such as "99+", counts as 0 and hides the counter; "3"
    // becomes "2".
    if (error != std::errc() || end != s.data() + s.size()) shown = 0;
    if (shown <= 1)
        SetUnreadCount(0);
    else
        text->SetText(std::to_string(shown - 1));
}

}  // namespace oudiro

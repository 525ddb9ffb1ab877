/*
 * Each function owns one static hook, empty at first and returned by reference, so installing and
 * calling reach the same object.
 */
#include "client/AppRatingHooks.h"

namespace oudiro {

std::function<void(bool)>& AppRatingHooks::TriggerWin() {
    static std::function<void(bool)> hook;
    return hook;
}

std::function<void(bool)>& AppRatingHooks::TriggerFinishMission() {
    static std::function<void(bool)> hook;
    return hook;
}

std::function<bool()>& AppRatingHooks::TryShowPopup() {
    static std::function<bool()> hook;
    return hook;
}

}  // namespace oudiro

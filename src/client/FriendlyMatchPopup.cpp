/*
 * Logs a warning when a lobby's type has not overridden Initialize.
 */
#include "client/FriendlyMatchPopup.h"

#include "runtime/Log.h"

namespace oudiro {

void FriendlyMatchPopup::Initialize(const IVenue*, TeamPreference, bool) {
    Log::Warning("A friendly-match lobby without a menu design that provides one");
}

}  // namespace oudiro

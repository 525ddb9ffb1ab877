#pragma once

#include "appservices/IVenue.h"
#include "runtime/TeamPreference.h"
#include "views/Popup.h"

namespace oudiro {

// The friendly-match lobby as the shell opens and closes it. The menu design that offers friendly
// matches supplies the real lobby: its template's type derives from this one, and the shell's
// popup entry for this type names that template.
//
//   FeltboxPopups::ShowFriendlyMatchPopup(venue, TeamPreference::Team1, true);
class FriendlyMatchPopup : public Loomwork::Popup {
public:
    // The venue, the local player's team and whether the player leads the group.
    virtual void Initialize(const IVenue* venue, TeamPreference teamPref, bool groupLeader);
    // Closes without asking and without telling the server (it already removed the player).
    virtual void HideNoConfirmation() { Popup::Hide(); }
};

}  // namespace oudiro

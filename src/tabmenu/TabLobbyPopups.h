#pragma once

namespace oudiro {

// The tab design's invitation: the generic invitation popup (accepting opens the friendly-match
// lobby) takes the place of the game's own menu form in the shell's popup entries. Run once the
// view cache exists, when the tab design is the chosen menu.
void UseTabDesignInvitationPopup();

}  // namespace oudiro

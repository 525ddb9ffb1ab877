#pragma once

#include "engine/ui/Button.h"
#include "views/Popup.h"

namespace oudiro {

// Waits for the game-server connection to come back: it hides itself when the client is back in
// the matchmaker scope or the reconnection failed (whose popup then follows).
class ReconnectingPopup : public Loomwork::Popup {
protected:
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    ScopedSubscription enterScope, connectFailed;
};

// Stays while the remote settings report maintenance; when maintenance ends it hides and reloads
// the game, once.
class MaintenancePopup : public Loomwork::Popup {
public:
    WeakRef<Button> playOfflineButton;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void Update() override;

private:
    ScopedSubscription updated, paused, click;
};

// Tells the player that the account is suspended; the authentication flow shows the splash scene
// when it hides.
class AccountSuspendedPopup : public Loomwork::Popup {};

}  // namespace oudiro

#pragma once

#include "engine/ui/Button.h"
#include "views/View.h"

namespace oudiro {

// The menu's default centre view: single player and multiplayer.
class TrixMainMenuButtonsView : public Loomwork::View {
public:
    WeakRef<Button> singleplayerButton;
    WeakRef<Button> multiplayerButton;

    void OnSingleplayer();
    void OnMultiplayer();

protected:
    void OnCreated() override;

private:
    ScopedSubscription single, multi;
};

}  // namespace oudiro

#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "views/Scene.h"
#include "views/View.h"

namespace oudiro {

// The menu's navigation bar. Four buttons open a full-screen overlay next to the scene (shop,
// settings, friends, tutorial), at most one at a time; the scene is switched off once the overlay
// has shown and back on when it starts to hide. Contact and more games replace the centre view.
// Offline, the buttons that need the backend are disabled.
class TrixMainMenuNavigation : public Component {
public:
    WeakRef<Button> shopButton, settingsButton, friendsButton, contactUsButton, moreGamesButton,
        tutorialButton;
    WeakRef<Loomwork::View> shopViewPrefab;
    WeakRef<Loomwork::View> settingsPrefab;
    WeakRef<Loomwork::View> friendsPrefab;
    WeakRef<Loomwork::View> tutorialPrefab;
    WeakRef<Loomwork::Scene> currentScene;
    WeakRef<Loomwork::View> currentView;

    // The open overlay's view, or none; a second overlay is refused with the logged text
    // "Cannot show view 'X' while 'Y' is still active." and none is answered.
    Loomwork::View* ShowView(const Loomwork::View* viewTemplate);
    Loomwork::View* ShowShopView() { return ShowView(shopViewPrefab.Get()); }
    Loomwork::View* ShowSettings() { return ShowView(settingsPrefab.Get()); }
    Loomwork::View* ShowFriends() { return ShowView(friendsPrefab.Get()); }
    Loomwork::View* ShowTutorial() { return ShowView(tutorialPrefab.Get()); }
    void ShowContactUs();
    void ShowMoreGames();
    void HideCurrentView();

    // The class name a template shows in the refusal: its registered type's last part.
    static std::string ClassNameOf(const Loomwork::View& view);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void DeactivateCurrentScene();
    void ActivateCurrentScene();
    std::vector<ScopedSubscription> clicks;
    ScopedSubscription didShow, willHide;
};

}  // namespace oudiro

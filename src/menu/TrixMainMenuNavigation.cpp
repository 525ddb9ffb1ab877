/*
 * Wires the bar's buttons to overlays and centre views, and switches the scene off and on around
 * an overlay. Awake finds the scene that ShowView later locks; ShowView instantiates the template
 * and subscribes to its show and hide events. Those events, not the callers, drive the rest:
 * DeactivateCurrentScene runs once the overlay has shown, ActivateCurrentScene when it starts to
 * hide. currentView ties them together, since a set value refuses a second overlay.
 */
#include "menu/TrixMainMenuNavigation.h"

#include "account/ContactViews.h"
#include "client/Services.h"
#include "engine/assets/TypeRegistry.h"
#include "menu/TrixMainMenuScene.h"
#include "runtime/Log.h"
#include "social/MoreGamesViewV2.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

// Cuts everything up to the last dot: "Game.Menu.ShopView" gives "ShopView", and a name without a
// dot stays whole. An unregistered type gives "View".
std::string TrixMainMenuNavigation::ClassNameOf(const View& view) {
    const TypeInfo* type = TypeRegistry::Instance().RuntimeTypeOf(view);
    if (!type) return "View";
    const std::string& full = type->fullName;
    const auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

void TrixMainMenuNavigation::Awake() {
    auto wire = [this](const WeakRef<Button>& ref, std::function<void()> action) {
        if (Button* b = ref.Get()) clicks.emplace_back(b->onClick.Add(std::move(action)));
    };
    wire(shopButton, [this] { (void)ShowShopView(); });
    wire(settingsButton, [this] { (void)ShowSettings(); });
    wire(friendsButton, [this] { (void)ShowFriends(); });
    wire(tutorialButton, [this] { (void)ShowTutorial(); });
    wire(contactUsButton, [this] { ShowContactUs(); });
    wire(moreGamesButton, [this] { ShowMoreGames(); });
    // The bar's own scene: while the menu is being made the view manager still names the old one.
    Loomwork::Scene* scene = Object().GetComponentInParent<Loomwork::Scene>();
    if (!scene) scene = Loomwork::Views::currentScene();
    if (scene) currentScene = MakeWeak(scene);
    if (Services::isOfflineMode())
        for (const auto* ref : {&shopButton, &friendsButton, &contactUsButton, &moreGamesButton})
            if (Button* b = ref->Get()) b->interactable = false;
}

void TrixMainMenuNavigation::OnDestroy() {
    currentScene = {};
}

View* TrixMainMenuNavigation::ShowView(const View* viewTemplate) {
    if (!viewTemplate) {
        Log::Warning("The navigation has no template for this overlay");
        return nullptr;
    }
    if (View* open = currentView.Get()) {
        // Refused without throwing out of a button handler; the open overlay stays.
        Log::Error("Cannot show view '{0}' while '{1}' is still active.", ClassNameOf(*viewTemplate),
                   ClassNameOf(*open));
        return nullptr;
    }
    Loomwork::Scene* scene = currentScene.Get();
    if (scene) scene->isInteractable(false);
    // The overlay becomes a sibling of the scene, not its child, or switching the scene off would
    // switch the overlay off too. Without a scene it goes beside the bar's own object.
    EngineObject* parent = scene ? scene->rectTransform().Object().Parent() : Object().Parent();
    View& view = oudiro::Instantiate(*viewTemplate, parent, false);
    currentView = MakeWeak(&view);
    // Both handlers and currentView are set before Show, so an event raised inside Show is not
    // missed.
    didShow = view.OnViewDidShow.Add([this](View&) { DeactivateCurrentScene(); });
    willHide = view.OnViewWillHide.Add([this](View&) { ActivateCurrentScene(); });
    view.Show();
    return &view;
}

void TrixMainMenuNavigation::DeactivateCurrentScene() {
    didShow.Remove();
    if (Loomwork::Scene* scene = currentScene.Get()) scene->Object().SetActive(false);
}

void TrixMainMenuNavigation::ActivateCurrentScene() {
    willHide.Remove();
    // didShow goes too: if an overlay hides before it has finished showing, a late show event
    // would switch the scene off again.
    didShow.Remove();
    if (Loomwork::Scene* scene = currentScene.Get()) {
        scene->isInteractable(true);
        scene->Object().SetActive(true);
    }
    currentView = {};
}

void TrixMainMenuNavigation::ShowContactUs() {
    if (auto* scene = Loomwork::Views::CurrentSceneAs<TrixMainMenuScene>())
        scene->ShowCenterView<ContactUsViewV2>();
}

void TrixMainMenuNavigation::ShowMoreGames() {
    if (auto* scene = Loomwork::Views::CurrentSceneAs<TrixMainMenuScene>())
        scene->ShowCenterView<MoreGamesViewV2>();
}

// Only starts the hide; currentView is cleared by the overlay's will-hide event.
void TrixMainMenuNavigation::HideCurrentView() {
    if (View* open = currentView.Get()) open->Hide();
}

}  // namespace oudiro

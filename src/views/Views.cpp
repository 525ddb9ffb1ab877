/*
 * Creates scenes and popups from registered templates and swaps the current scene. A scene change
 * goes from instantiating the copy to ChangeScene, which hides a visible old scene and shows the
 * new one from the old one's did-hide event. One static state holds the cache, the root parent,
 * the current scene and the flag that refuses a second change during a running one. Initialize has
 * to be called before anything is instantiated.
 */
#include "views/Views.h"

#include <stdexcept>

#include "engine/assets/TemplateIO.h"
#include "engine/assets/TypeRegistry.h"
#include "views/Popup.h"

namespace oudiro::Loomwork {

namespace {
struct ManagerState {
    // Not owned: the cache must outlive its use here, until Reset or another Initialize.
    ViewCache* viewConfig = nullptr;
    WeakRef<EngineObject> viewRootParent;
    WeakRef<Scene> currentScene;
    bool isSceneTransitioning = false;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

void RemoveClone(EngineObject& o) {
    std::string name = o.Name();
    const std::string suffix = "(Clone)";
    // Removes every occurrence, so "Menu(Clone)(Clone)" becomes "Menu".
    for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix))
        name.erase(at, suffix.size());
    o.SetName(name);
}

void Register(GameAssetDictionary& dict, Component& templateView) {
    // The key is the run-time type, so a derived scene passed as Scene& is filed under its own
    // type.
    const TypeInfo* t = TypeRegistry::Instance().RuntimeTypeOf(templateView);
    if (!t) throw std::logic_error("A view template of an unregistered type");
    dict.Set(TypeReference(t), GameAsset::NewTemplate(templateView));
}
}  // namespace

Scene& ViewCache::InstantiateScene(const TypeInfo& type) {
    GameAssetPtr asset = sceneAssets.FindAssetOfType(&type, true);
    if (!asset || !asset->Template())
        throw std::runtime_error("Could not instantiate Scene of type " + type.fullName +
                                 " because it is not registered in the Loomwork's View Cache.");
    Component& copy = asset->Instantiate();
    Scene* scene = dynamic_cast<Scene*>(&copy);
    if (!scene) throw std::bad_cast();
    RemoveClone(scene->Object());
    return *scene;
}

Popup& ViewCache::InstantiatePopup(const TypeInfo& type, EngineObject* parent, bool instantiateInWorldSpace) {
    GameAssetPtr asset = popupAssets.FindAssetOfType(&type, true);
    if (!asset || !asset->Template())
        throw std::runtime_error("Could not instantiate Popup of type " + type.fullName +
                                 " because it is not registered in the Loomwork's View Cache.");
    Popup& popup = asset->InstantiateComponent<Popup>(parent, instantiateInWorldSpace);
    RemoveClone(popup.Object());
    return popup;
}

void ViewCache::AddScene(Scene& templateScene) {
    Register(sceneAssets, templateScene);
}

void ViewCache::AddPopup(Popup& templatePopup) {
    Register(popupAssets, templatePopup);
}

void Views::Initialize(ViewCache* config, EngineObject* parent) {
    State().viewConfig = config;
    State().viewRootParent =
        parent ? WeakRef<EngineObject>(parent, parent->Watch()) : WeakRef<EngineObject>();
}

// Replaces the whole state; the two scene events are separate statics and keep their subscribers.
void Views::Reset() {
    State() = ManagerState{};
}

ViewCache& Views::Config() {
    if (!State().viewConfig) throw std::logic_error("The view manager was not initialised");
    return *State().viewConfig;
}

Scene* Views::currentScene() {
    Scene* s = State().currentScene.Get();
    // A scene already marked for destruction counts as none, even while its object still exists.
    return s && !s->Object().IsDestroyRequested() ? s : nullptr;
}

bool Views::isSceneTransitioning() {
    return State().isSceneTransitioning;
}

Event<Scene&>& Views::OnSceneWillShow() {
    static Event<Scene&> event;
    return event;
}

Event<Scene&>& Views::OnSceneDidHide() {
    static Event<Scene&> event;
    return event;
}

Scene& Views::ShowScene(const TypeInfo& type) {
    Scene& scene = Config().InstantiateScene(type);
    ChangeScene(scene);
    return scene;
}

Popup& Views::InstantiatePopup(const TypeInfo& type, EngineObject* parent) {
    return Config().InstantiatePopup(type, parent, false);
}

void Views::ChangeScene(Scene& scene) {
    ManagerState& st = State();
    if (st.isSceneTransitioning) {
        // The caller has already made this copy, so it is destroyed before the throw.
        scene.Object().Destroy();
        throw std::logic_error("trying to show a scene while it's already transitioning");
    }
    // Fired before the flag is set, so an exception from a handler does not leave the manager
    // locked.
    OnSceneWillShow().Invoke(scene);
    st.isSceneTransitioning = true;
    scene.Object().SetParent(st.viewRootParent.Get(), false);
    Scene* old = currentScene();
    // A current scene that is already hidden would never report its end: it is treated as gone.
    if (old && old->isVisible()) {
        // Puts the new scene at the old one's place among its siblings.
        scene.Object().SetSiblingIndex(old->Object().GetSiblingIndex());
        // Weak, because the new scene may be destroyed while the old one is still hiding; then
        // nothing is shown but the flag is still cleared.
        WeakRef<Scene> next = MakeWeak(&scene);
        // Shared so that the handler can hold its own subscription, which is only assigned after
        // the lambda has been made. It removes itself to run just once.
        auto handle = std::make_shared<EventSubscription>();
        *handle = old->OnViewDidHide.Add([handle, next](View& hidden) {
            handle->Remove();
            OnSceneDidHide().Invoke(static_cast<Scene&>(hidden));
            if (Scene* s = next.Get()) s->Show();
            State().isSceneTransitioning = false;
        });
        try {
            old->Hide();
        } catch (...) {
            st.isSceneTransitioning = false;
            throw;
        }
        // Reached only if Hide did not throw, so after a failed hide the old scene remains
        // current.
        st.currentScene = MakeWeak(&scene);
    } else {
        // Set before Show, so code run by Show already sees this scene as current.
        st.currentScene = MakeWeak(&scene);
        try {
            scene.Show();
        } catch (...) {
            st.isSceneTransitioning = false;
            throw;
        }
        // Cleared when Show returns, without waiting for the did-show event.
        st.isSceneTransitioning = false;
    }
}

}  // namespace oudiro::Loomwork

#pragma once

#include <stdexcept>
#include <string>

#include "engine/Event.h"
#include "engine/assets/AssetCache.h"
#include "views/Scene.h"

namespace oudiro::Loomwork {

class Popup;

// The templates of every scene and popup, by type.
struct ViewCache {
    GameAssetDictionary sceneAssets;
    GameAssetDictionary popupAssets;

    Scene& InstantiateScene(const TypeInfo& type);
    template <class T>
    T& InstantiateScene() {
        return dynamic_cast<T&>(InstantiateScene(ClassTypeOf<T>()));
    }
    Popup& InstantiatePopup(const TypeInfo& type, EngineObject* parent, bool instantiateInWorldSpace);
    template <class T>
    T& InstantiatePopup(EngineObject* parent, bool instantiateInWorldSpace) {
        return dynamic_cast<T&>(InstantiatePopup(ClassTypeOf<T>(), parent, instantiateInWorldSpace));
    }
    // Registers a template under its registered run-time type.
    void AddScene(Scene& templateScene);
    void AddPopup(Popup& templatePopup);
};

// The view manager: makes one scene current at a time, hiding the old one before the new one
// shows.
//
//   Views::Initialize(&engine.viewCache, &engine.Object());
//   auto& menu = Views::ShowScene<MenuScene>();
class Views {
public:
    static void Initialize(ViewCache* config, EngineObject* parent);
    // Forgets the class-wide state; for a new engine.
    static void Reset();

    static Scene& ShowScene(const TypeInfo& type);
    template <class T>
    static T& ShowScene() {
        T& scene = Config().template InstantiateScene<T>();
        ChangeScene(scene);
        return scene;
    }
    template <class T>
    static T& SetScene() {
        Scene* current = currentScene();
        if (!current || std::type_index(typeid(*current)) != std::type_index(typeid(T)))
            return ShowScene<T>();
        return static_cast<T&>(*current);
    }
    template <class T>
    static T* CurrentSceneAs() {
        return dynamic_cast<T*>(currentScene());
    }
    template <class T>
    static bool IsCurrentSceneOfType() {
        return CurrentSceneAs<T>() != nullptr;
    }
    static Popup& InstantiatePopup(const TypeInfo& type, EngineObject* parent);
    template <class T>
    static T& InstantiatePopup(EngineObject* parent) {
        return Config().template InstantiatePopup<T>(parent, false);
    }

    static Scene* currentScene();
    static bool isSceneTransitioning();
    static Event<Scene&>& OnSceneWillShow();
    static Event<Scene&>& OnSceneDidHide();
    static ViewCache& Config();

private:
    static void ChangeScene(Scene& scene);
};

template <class T>
void View::ReplaceWithView() {
    if (Scene* s = Views::currentScene()) s->template ReplaceSubView<T>(*this);
}

template <class T>
T& Scene::ShowPopupAsSubView() {
    T& view = Views::InstantiatePopup<T>(SceneParent());
    ShowSubView(view, true);
    return view;
}

}  // namespace oudiro::Loomwork

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "cloud/ILoomworkService.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TypeReference.h"
#include "views/TypeNames.h"
#include "views/Views.h"

namespace oudiro::Loomwork {

// The root object of the view framework and, class-wide, the service registry. Created first,
// it sets the frame rate, installs the global asset cache and hands the view manager its cache
// and the parent of every scene; started, it shows the starting scene; it forwards pause,
// resume and quit to every registered service in registry order.
//
//   LoomworkEngine::RegisterService(std::make_shared<ChatService>());
//   auto* chat = LoomworkEngine::GetService<ChatService>(false);
class LoomworkEngine : public Component {
public:
    ViewCache viewCache;
    WeakRef<AssetCache> globalAssetCache;
    TypeReference startingViewType;
    bool skipStartingScene = false;

    static Event<>& OnInitialize();
    static Event<bool>& OnPause();
    static Event<>& OnQuit();
    static Event<>& OnBackButton();

    // ---- the service registry
    using ServicePtr = std::shared_ptr<ILoomworkService>;

    static void RegisterServiceAs(std::type_index type, ServicePtr service);
    template <class T>
    static void RegisterServiceAs(ServicePtr service) {
        RegisterServiceAs(std::type_index(typeid(T)), std::move(service));
    }
    static void RegisterService(ServicePtr service);
    template <class T>
    static std::shared_ptr<T> RegisterService() {
        auto service = std::make_shared<T>();
        RegisterService(service);
        return service;
    }
    template <class T>
    static std::shared_ptr<T> GetService(bool raiseExceptionIfNotFound) {
        ServicePtr found = Find(std::type_index(typeid(T)));
        if (!found) {
            if (raiseExceptionIfNotFound)
                throw std::runtime_error("Could not get Service of type " + SimpleNameOf<T>() +
                                         " because it was not registered.");
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(found);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    template <class T>
    static bool UnregisterService() {
        return Unregister(std::type_index(typeid(T)));
    }
    // The registered services in registry order.
    static std::vector<ServicePtr> GetServices();
    // Empties the registry without telling the services; for a new process state in tests.
    static void ResetRegistry();

    void Pause(bool paused);
    void QuitApplication();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static ServicePtr Find(std::type_index type);
    static bool Unregister(std::type_index type);
    static std::vector<std::pair<std::type_index, ServicePtr>>& Registry();

    ScopedSubscription pauseSub, quitSub;
};

}  // namespace oudiro::Loomwork

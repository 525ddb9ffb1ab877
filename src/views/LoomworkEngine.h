#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "cloud/ILoomworkService.h"
#include "cloud/ServiceRegistry.h"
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

    // ---- the service registry (the process-wide ServiceRegistry, reached through the engine object)
    using ServicePtr = ServiceRegistry::ServicePtr;

    static void RegisterServiceAs(std::type_index type, ServicePtr service) {
        ServiceRegistry::RegisterServiceAs(type, std::move(service));
    }
    template <class T>
    static void RegisterServiceAs(ServicePtr service) {
        ServiceRegistry::RegisterServiceAs<T>(std::move(service));
    }
    static void RegisterService(ServicePtr service) { ServiceRegistry::RegisterService(std::move(service)); }
    template <class T>
    static std::shared_ptr<T> RegisterService() {
        return ServiceRegistry::RegisterService<T>();
    }
    template <class T>
    static std::shared_ptr<T> GetService(bool raiseExceptionIfNotFound) {
        return ServiceRegistry::GetService<T>(raiseExceptionIfNotFound);
    }
    template <class T>
    static bool UnregisterService() {
        return ServiceRegistry::UnregisterService<T>();
    }
    // The registered services in registry order.
    static std::vector<ServicePtr> GetServices() { return ServiceRegistry::GetServices(); }
    // Empties the registry without telling the services; for a new process state in tests.
    static void ResetRegistry() { ServiceRegistry::Reset(); }

    void Pause(bool paused);
    void QuitApplication();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    ScopedSubscription pauseSub, quitSub;
};

}  // namespace oudiro::Loomwork

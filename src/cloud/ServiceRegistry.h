#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "cloud/ILoomworkService.h"
#include "messaging/TypeNames.h"

namespace oudiro {

// The process-wide table of long-lived services, one per type key, kept in the order in which the
// keys were first registered. The view framework's engine object forwards pause, resume and quit
// to it; headless programs (the load-test bots, tests) use it without any view.
//
//   ServiceRegistry::RegisterServiceAs<FeltboxNetworkService>(network);
//   auto* net = ServiceRegistry::GetService<FeltboxNetworkService>(false);
class ServiceRegistry {
public:
    using ServicePtr = std::shared_ptr<ILoomworkService>;

    // Stores the service under the key (a replaced service takes no notice and keeps its place for
    // the new one), then enables it. Never throws: a failure is logged, then the service's name.
    static void RegisterServiceAs(std::type_index type, ServicePtr service);
    template <class T>
    static void RegisterServiceAs(ServicePtr service) {
        RegisterServiceAs(std::type_index(typeid(T)), std::move(service));
    }
    // Under the service's run-time type.
    static void RegisterService(ServicePtr service);
    template <class T>
    static std::shared_ptr<T> RegisterService() {
        auto service = std::make_shared<T>();
        RegisterService(service);
        return service;
    }
    // By exact key only; a missing one throws when asked to, else answers null.
    template <class T>
    static std::shared_ptr<T> GetService(bool raiseExceptionIfNotFound) {
        ServicePtr found = Find(std::type_index(typeid(T)));
        if (!found) {
            if (raiseExceptionIfNotFound)
                throw std::runtime_error("Could not get Service of type " + TypeNames::ShortName(typeid(T)) +
                                         " because it was not registered.");
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(found);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    // Disables and removes the entry of exactly T; false when there is none.
    template <class T>
    static bool UnregisterService() {
        return Unregister(std::type_index(typeid(T)));
    }
    // The registered services in registry order.
    static std::vector<ServicePtr> GetServices();

    // Pause or resume, then quit, sent to every service in registry order (a throwing service stops
    // the walk, as the caller sees the exception).
    static void PauseServices(bool paused);
    static void DisableServices();

    // Empties the registry without telling the services; for a new process state in tests.
    static void Reset();

private:
    static ServicePtr Find(std::type_index type);
    static bool Unregister(std::type_index type);
    static std::vector<std::pair<std::type_index, ServicePtr>>& Registry();
};

}  // namespace oudiro

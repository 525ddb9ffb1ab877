/*
 * Holds a process-wide list of key and service pairs and passes the enable, pause and disable
 * calls on to the services. Lookup is a linear search by exact type key, and list order is the
 * order of the walks. Services may call back into the registry from these calls, so the walks run
 * over a copy and Unregister searches again after disabling.
 */
#include "cloud/ServiceRegistry.h"

#include <algorithm>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {
// The dynamic type's name; the object is named first so typeid's operand has no side effects.
std::string ServiceName(const ServiceRegistry::ServicePtr& service) {
    if (!service) return "null";
    const auto& object = *service;
    return TypeNames::FullName(typeid(object));
}
}  // namespace

std::vector<std::pair<std::type_index, ServiceRegistry::ServicePtr>>& ServiceRegistry::Registry() {
    // Created on first use, so a registration made during static initialisation finds the list
    // ready.
    static std::vector<std::pair<std::type_index, ServicePtr>> registry;
    return registry;
}

void ServiceRegistry::RegisterServiceAs(std::type_index type, ServicePtr service) {
    try {
        auto& r = Registry();
        auto it = std::find_if(r.begin(), r.end(), [type](const auto& e) { return e.first == type; });
        // The entry is stored before the service is enabled, so the service can already be found
        // from its own OnEnableService, and it stays registered if enabling throws.
        if (it != r.end())
            it->second = service;
        else
            r.emplace_back(type, service);
        if (service) service->OnEnableService();
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        EngineLog::Log(ServiceName(service));
    } catch (...) {
        EngineLog::Error("Unknown exception while registering a service");
        EngineLog::Log(ServiceName(service));
    }
}

void ServiceRegistry::RegisterService(ServicePtr service) {
    if (!service) return;
    // Through the reference typeid gives the concrete class, so a service registered this way is
    // not found under the key of a base or interface.
    const auto& object = *service;
    RegisterServiceAs(std::type_index(typeid(object)), service);
}

ServiceRegistry::ServicePtr ServiceRegistry::Find(std::type_index type) {
    for (const auto& [k, v] : Registry())
        if (k == type) return v;
    return nullptr;
}

bool ServiceRegistry::Unregister(std::type_index type) {
    auto& r = Registry();
    auto it = std::find_if(r.begin(), r.end(), [type](const auto& e) { return e.first == type; });
    if (it == r.end()) return false;
    // This reference keeps the service alive through its disable step, even if that step removes
    // the entry itself.
    ServicePtr service = it->second;
    // If disabling throws, the erase below is skipped and the entry stays.
    if (service) service->OnDisableService();
    // The disable step may have registered or removed others: look the entry up again.
    r.erase(std::remove_if(r.begin(), r.end(), [type](const auto& e) { return e.first == type; }), r.end());
    return true;
}

std::vector<ServiceRegistry::ServicePtr> ServiceRegistry::GetServices() {
    std::vector<ServicePtr> out;
    for (const auto& e : Registry()) out.push_back(e.second);
    return out;
}

void ServiceRegistry::PauseServices(bool paused) {
    for (const ServicePtr& s : GetServices())
        if (s) s->OnPauseService(paused);
}

void ServiceRegistry::DisableServices() {
    for (const ServicePtr& s : GetServices())
        if (s) s->OnDisableService();
}

void ServiceRegistry::Reset() {
    Registry().clear();
}

}  // namespace oudiro

#include "views/LoomworkEngine.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "views/ViewTypes.h"

namespace oudiro::Loomwork {

std::vector<std::pair<std::type_index, LoomworkEngine::ServicePtr>>& LoomworkEngine::Registry() {
    static std::vector<std::pair<std::type_index, ServicePtr>> registry;
    return registry;
}

Event<>& LoomworkEngine::OnInitialize() {
    static Event<> event;
    return event;
}
Event<bool>& LoomworkEngine::OnPause() {
    static Event<bool> event;
    return event;
}
Event<>& LoomworkEngine::OnQuit() {
    static Event<> event;
    return event;
}
Event<>& LoomworkEngine::OnBackButton() {
    static Event<> event;
    return event;
}

void LoomworkEngine::RegisterServiceAs(std::type_index type, ServicePtr service) {
    try {
        auto& r = Registry();
        auto it = std::find_if(r.begin(), r.end(), [type](const auto& e) { return e.first == type; });
        if (it != r.end())
            it->second = service;
        else
            r.emplace_back(type, service);
        if (service) service->OnEnableService();
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        EngineLog::Log(service ? FullNameOf(typeid(*service)) : std::string("null"));
    } catch (...) {
        EngineLog::Error("Unknown exception while registering a service");
        EngineLog::Log(service ? FullNameOf(typeid(*service)) : std::string("null"));
    }
}

void LoomworkEngine::RegisterService(ServicePtr service) {
    if (!service) return;
    RegisterServiceAs(std::type_index(typeid(*service)), service);
}

LoomworkEngine::ServicePtr LoomworkEngine::Find(std::type_index type) {
    for (const auto& [k, v] : Registry())
        if (k == type) return v;
    return nullptr;
}

bool LoomworkEngine::Unregister(std::type_index type) {
    auto& r = Registry();
    auto it = std::find_if(r.begin(), r.end(), [type](const auto& e) { return e.first == type; });
    if (it == r.end()) return false;
    ServicePtr service = it->second;
    if (service) service->OnDisableService();
    r.erase(std::find_if(r.begin(), r.end(), [type](const auto& e) { return e.first == type; }));
    return true;
}

std::vector<LoomworkEngine::ServicePtr> LoomworkEngine::GetServices() {
    std::vector<ServicePtr> out;
    for (const auto& e : Registry()) out.push_back(e.second);
    return out;
}

void LoomworkEngine::ResetRegistry() {
    Registry().clear();
}

void LoomworkEngine::Awake() {
    RegisterViewTypes();
    Engine& engine = Engine::Current();
    engine.SetTargetFrameRate(60);
    AssetCache::InitializeGlobalCache(globalAssetCache.Get());
    Views::Initialize(&viewCache, &Object());
    pauseSub = engine.OnPause.Add([this](bool paused) { Pause(paused); });
    quitSub = engine.OnQuit.Add([this] { QuitApplication(); });
    OnInitialize().Invoke();
}

void LoomworkEngine::Start() {
    if (skipStartingScene) return;
    const TypeInfo* type = startingViewType.Type();
    if (!type) throw std::runtime_error("The starting scene type is not set");
    Views::ShowScene(*type);
}

void LoomworkEngine::Update() {
    if (Engine::Current().GetInput().GetKeyDown(KeyCode::Escape)) OnBackButton().Invoke();
}

void LoomworkEngine::Pause(bool paused) {
    for (const ServicePtr& s : GetServices())
        if (s) s->OnPauseService(paused);
    OnPause().Invoke(paused);
}

void LoomworkEngine::QuitApplication() {
    for (const ServicePtr& s : GetServices())
        if (s) s->OnDisableService();
    OnQuit().Invoke();
}

}  // namespace oudiro::Loomwork

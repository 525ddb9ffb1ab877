/*
 * Bridges the engine's callbacks to the framework's own events. Awake finishes the set-up that
 * Start relies on to show a scene, and on pause or quit the services are told before the outside
 * listeners.
 */
#include "views/LoomworkEngine.h"

#include "engine/Engine.h"
#include "views/ViewTypes.h"

namespace oudiro::Loomwork {

// Each accessor keeps its event in a function-local static, built on the first call, so listeners
// can subscribe before Awake has run.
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

void LoomworkEngine::Awake() {
    RegisterViewTypes();
    Engine& engine = Engine::Current();
    engine.SetTargetFrameRate(60);
    AssetCache::InitializeGlobalCache(globalAssetCache.Get());
    Views::Initialize(&viewCache, &Object());
    pauseSub = engine.OnPause.Add([this](bool paused) { Pause(paused); });
    quitSub = engine.OnQuit.Add([this] { QuitApplication(); });
    // Raised last, so listeners find the asset cache and the view manager already set up.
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
    ServiceRegistry::PauseServices(paused);
    OnPause().Invoke(paused);
}

void LoomworkEngine::QuitApplication() {
    ServiceRegistry::DisableServices();
    OnQuit().Invoke();
}

}  // namespace oudiro::Loomwork

#include "messaging/memory/MemoryDispatcher.h"

#include "engine/Engine.h"
#include "engine/EngineObject.h"

namespace oudiro {

MemoryDispatcher* MemoryDispatcher::CreateDispatcher(INetworkDispatcher& listener) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    return &engine->GetScene().CreateObject("MemoryDispatcher").AddComponent<MemoryDispatcher>(listener);
}

void MemoryDispatcher::DestroyDispatcher(MemoryDispatcher* dispatcher, const LivenessWatch& watch) {
    if (dispatcher && watch.IsAlive()) dispatcher->Object().Destroy();
}

void MemoryDispatcher::Awake() {
    if (Engine* engine = Engine::TryCurrent())
        quitSubscription_ = engine->OnQuit.Add([this] {
            if (listener_) listener_->ApplicationWillQuit();
        });
}

void MemoryDispatcher::Update() {
    if (listener_) listener_->TickNetwork();
}

void MemoryDispatcher::OnDestroy() {
    quitSubscription_.Remove();
    listener_ = nullptr;
}

}  // namespace oudiro

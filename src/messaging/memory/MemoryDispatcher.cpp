/*
 * Forwards an engine component's frame updates and the application's quit event to an
 * INetworkDispatcher.
 */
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
    // The watch is checked before the pointer is used, since the engine may already have destroyed
    // the object.
    if (dispatcher && watch.IsAlive()) dispatcher->Object().Destroy();
}

void MemoryDispatcher::Awake() {
    if (Engine* engine = Engine::TryCurrent())
        quitSubscription = engine->OnQuit.Add([this] {
            if (listener) listener->ApplicationWillQuit();
        });
}

void MemoryDispatcher::Update() {
    if (listener) listener->TickNetwork();
}

void MemoryDispatcher::OnDestroy() {
    // The quit callback captures this, so it must be removed before the component goes away.
    quitSubscription.Remove();
    listener = nullptr;
}

}  // namespace oudiro

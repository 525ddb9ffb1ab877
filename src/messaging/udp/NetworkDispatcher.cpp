/*
 * Forwards each frame's update and the engine's quit event to one listener until either side ends
 * it.
 */
#include "messaging/udp/NetworkDispatcher.h"

#include "engine/Engine.h"

namespace oudiro {

WeakRef<NetworkDispatcher> NetworkDispatcher::CreateDispatcher(INetworkDispatcher& listener) {
    EngineObject& object = Engine::Current().GetScene().CreateObject("NetworkDispatcher");
    auto& dispatcher = object.AddComponent<NetworkDispatcher>();
    dispatcher.Initialize(listener);
    return WeakRef<NetworkDispatcher>(&dispatcher, dispatcher.Watch());
}

void NetworkDispatcher::DestroyDispatcher() {
    // Cleared first, so no later tick or quit reaches a listener that may already be going away.
    listener_ = nullptr;
    if (IsAlive()) Object().Destroy();
}

void NetworkDispatcher::Awake() {
    quit_ = Object().GetScene().GetEngine().OnQuit.Add([this] {
        if (listener_) listener_->ApplicationWillQuit();
    });
}

void NetworkDispatcher::Update() {
    if (listener_) listener_->TickNetwork();
}

void NetworkDispatcher::OnDestroy() {
    listener_ = nullptr;
    // The quit handler captures this, so it must not outlive the component.
    quit_.Remove();
}

}  // namespace oudiro

/*
 * Forwards the engine's frame and quit callbacks to one listener, and does nothing once that
 * listener has been cleared by DestroyDispatcher or OnDestroy.
 */
#include "messaging/tcp/TcpDispatcher.h"

#include "engine/Engine.h"

namespace oudiro {

WeakRef<TcpDispatcher> TcpDispatcher::CreateDispatcher(INetworkDispatcher& listener) {
    EngineObject& object = Engine::Current().GetScene().CreateObject("TcpDispatcher");
    auto& dispatcher = object.AddComponent<TcpDispatcher>();
    dispatcher.Initialize(listener);
    return WeakRef<TcpDispatcher>(&dispatcher, dispatcher.Watch());
}

void TcpDispatcher::DestroyDispatcher() {
    // Cleared before the object is destroyed, so a callback that still arrives cannot reach a
    // listener that is going away.
    listener_ = nullptr;
    if (IsAlive()) Object().Destroy();
}

void TcpDispatcher::Awake() {
    quit_ = Object().GetScene().GetEngine().OnQuit.Add([this] {
        if (listener_) listener_->ApplicationWillQuit();
    });
}

void TcpDispatcher::Update() {
    if (listener_) listener_->TickNetwork();
}

void TcpDispatcher::OnDestroy() {
    listener_ = nullptr;
    quit_.Remove();
}

}  // namespace oudiro

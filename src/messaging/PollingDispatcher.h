#pragma once

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "messaging/INetworkDispatcher.h"

namespace oudiro {

// The engine object that polls one transport client adapter or server once per frame and tells it
// when the application quits. Each transport names its own kind (Self::ObjectName), the name of
// the engine object it lives on.
//
//   WeakRef<TcpDispatcher> dispatcher = TcpDispatcher::CreateDispatcher(*this);
//   ...
//   if (auto* d = dispatcher.Get()) d->DestroyDispatcher();
template <class Self>
class PollingDispatcher : public Component {
public:
    // Needs a running engine.
    static WeakRef<Self> CreateDispatcher(INetworkDispatcher& listener) {
        EngineObject& object = Engine::Current().GetScene().CreateObject(Self::ObjectName);
        auto& dispatcher = object.template AddComponent<Self>();
        dispatcher.Initialize(listener);
        return WeakRef<Self>(&dispatcher, dispatcher.Watch());
    }

    void Initialize(INetworkDispatcher& target) { listener = &target; }
    // Destroys the engine object when it still exists.
    void DestroyDispatcher() {
        listener = nullptr;
        if (IsAlive()) Object().Destroy();
    }

protected:
    void Awake() override {
        quit = Object().GetScene().GetEngine().OnQuit.Add([this] {
            if (listener) listener->ApplicationWillQuit();
        });
    }
    void Update() override {
        if (listener) listener->TickNetwork();
    }
    void OnDestroy() override {
        listener = nullptr;
        quit.Remove();
    }

private:
    INetworkDispatcher* listener = nullptr;
    ScopedSubscription quit;
};

}  // namespace oudiro

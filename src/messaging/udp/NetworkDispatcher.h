#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "messaging/INetworkDispatcher.h"

namespace oudiro {

// The engine object that polls a UDP client adapter or server once per frame and tells it when the
// application quits. It lives on its own engine object named "NetworkDispatcher".
//
//   WeakRef<NetworkDispatcher> dispatcher = NetworkDispatcher::CreateDispatcher(*this);
//   ...
//   if (auto* d = dispatcher.Get()) d->DestroyDispatcher();
class NetworkDispatcher final : public Component {
public:
    // Needs a running engine.
    static WeakRef<NetworkDispatcher> CreateDispatcher(INetworkDispatcher& listener);

    void Initialize(INetworkDispatcher& listener) { listener_ = &listener; }
    // Destroys the engine object when it still exists.
    void DestroyDispatcher();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    INetworkDispatcher* listener_ = nullptr;
    ScopedSubscription quit_;
};

}  // namespace oudiro

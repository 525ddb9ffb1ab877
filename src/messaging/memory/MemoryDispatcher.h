#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "messaging/INetworkDispatcher.h"

namespace oudiro {

class EngineObject;

// The engine object that polls an in-memory adapter or server once per frame and tells it when
// the application quits.
class MemoryDispatcher : public Component {
public:
    explicit MemoryDispatcher(INetworkDispatcher& listener) : listener_(&listener) {}

    // A new engine object "MemoryDispatcher" driving the listener; null when no engine runs.
    static MemoryDispatcher* CreateDispatcher(INetworkDispatcher& listener);
    // Destroys the dispatcher's engine object when it still exists.
    static void DestroyDispatcher(MemoryDispatcher* dispatcher, const LivenessWatch& watch);

    void Initialize(INetworkDispatcher& listener) { listener_ = &listener; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    INetworkDispatcher* listener_;
    EventSubscription quitSubscription_;
};

}  // namespace oudiro

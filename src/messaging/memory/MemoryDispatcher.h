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
    explicit MemoryDispatcher(INetworkDispatcher& target) : listener(&target) {}

    // A new engine object "MemoryDispatcher" driving the listener; null when no engine runs.
    static MemoryDispatcher* CreateDispatcher(INetworkDispatcher& listener);
    // Destroys the dispatcher's engine object when it still exists.
    static void DestroyDispatcher(MemoryDispatcher* dispatcher, const LivenessWatch& watch);

    void Initialize(INetworkDispatcher& target) { listener = &target; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    INetworkDispatcher* listener;
    EventSubscription quitSubscription;
};

}  // namespace oudiro

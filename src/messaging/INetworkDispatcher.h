#pragma once

namespace oudiro {

// What a transport's per-frame engine object drives: it calls TickNetwork once per frame on the
// main thread, and ApplicationWillQuit when the application quits.
class INetworkDispatcher {
public:
    virtual ~INetworkDispatcher() = default;
    // Polls the transport and delivers its queued events (connections, messages, disconnections).
    virtual void TickNetwork() = 0;
    virtual void ApplicationWillQuit() = 0;
};

}  // namespace oudiro

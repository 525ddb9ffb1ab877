#pragma once

#include <memory>

#include "encoding/ISignalReader.h"

namespace oudiro {

// What a client transport adapter reports to its NetworkClient. Every call comes from the adapter's
// per-frame tick on the main thread, never from a transport thread.
class INetworkClientEvents {
public:
    virtual ~INetworkClientEvents() = default;

    virtual void DidConnect() = 0;
    // An attempt failed before the connection was up.
    virtual void DidFailToConnect() = 0;
    // An established connection ends (whichever side ended it); DidDisconnect follows.
    virtual void WillDisconnect() = 0;
    virtual void DidDisconnect() = 0;
    // One received message, in arrival order, the reader at its first byte (the channel).
    // The reader must own its bytes (e.g. SignalReader over a std::vector copy): a paused scope
    // keeps it and reads it frames later.
    virtual void ProcessSignal(std::unique_ptr<ISignalReader> signal) = 0;
};

}  // namespace oudiro

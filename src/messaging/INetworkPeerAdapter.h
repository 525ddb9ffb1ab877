#pragma once

#include <string>

#include "encoding/SignalWriter.h"

namespace oudiro {

// The transport side of one server connection. Owned by its NetworkPeer; all calls on the main thread.
class INetworkPeerAdapter {
public:
    virtual ~INetworkPeerAdapter() = default;

    virtual bool IsConnected() const = 0;
    // The text of the remote address.
    virtual std::string ipAddress() const = 0;
    virtual void SendSignal(const SignalWriter& signal) = 0;
    // TCP: a ping at most every 5 s; UDP: nothing.
    virtual void TrySendPing() = 0;
    // Asks the transport to close this connection; the close is reported later through the server's
    // poll. Must be harmless when the connection is already closed.
    virtual void Disconnect() = 0;
};

}  // namespace oudiro

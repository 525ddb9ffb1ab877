#pragma once

#include <string>
#include <string_view>

#include "encoding/SignalWriter.h"
#include "messaging/INetworkClientEvents.h"

namespace oudiro {

// The transport side of a NetworkClient (TCP or reliable UDP). All calls are made on the main thread.
class INetworkClientAdapter {
public:
    virtual ~INetworkClientAdapter() = default;

    virtual bool IsSetup() const = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsConnecting() const = 0;

    // Called before a Connect whenever IsSetup is false: keep the handler and the logging flag and
    // create the per-frame dispatcher that delivers the events below.
    virtual void SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) = 0;
    // Releases the transport and its dispatcher and forgets the handler.
    virtual void TeardownClient() = 0;
    // Starts an attempt and returns at once with IsConnecting true; may throw for an unusable address.
    virtual void Connect(const std::string& hostnameOrIP, int port) = 0;
    // Sends the writer as one message (TCP: its whole buffer; UDP: its written bytes).
    virtual void SendSignal(const SignalWriter& signal) = 0;
    // Answers the server's ping (channel 95).
    virtual void SendPong() = 0;
    virtual void Disconnect() = 0;
    // Clears the connected and connecting flags.
    virtual void SetStateDisconnected() = 0;

    // The adapter's class name, e.g. "TcpClientAdapter"; the client's log category is derived from it.
    virtual std::string_view TypeName() const = 0;
};

}  // namespace oudiro

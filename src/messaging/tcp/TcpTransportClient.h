#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "messaging/tcp/TcpTransportSettings.h"

namespace oudiro {

// The connecting side of the TCP message transport: one connection at a time, every message framed
// with its length. Name resolution, connecting, reading and writing run on the transport's own I/O
// thread; its events wait until the owner calls Poll on the main thread.
//
// A failed attempt reports Disconnected without Connected; an established connection reports
// Disconnected once when it ends, whichever side ended it.
class TcpTransportClient {
public:
    explicit TcpTransportClient(TcpTransportSettings settings = {});
    ~TcpTransportClient();
    TcpTransportClient(const TcpTransportClient&) = delete;
    TcpTransportClient& operator=(const TcpTransportClient&) = delete;

    // Starts an attempt; a connection still open is closed first. With a client TLS context the
    // attempt is reported connected only once the server has been verified for hostnameOrIP; a
    // refused server ends it as a failed attempt. Throws std::invalid_argument for a port outside
    // 1..65535, an empty host or a server context.
    void Connect(const std::string& hostnameOrIP, int port, std::shared_ptr<TcpTlsContext> tls = nullptr);
    // Queues one message for the connection; false (logged) when it is empty or larger than the largest
    // message. Without a connection nothing is sent.
    bool Send(std::span<const uint8_t> message);
    // Closes the connection (or abandons the attempt) once what was sent before has been written.
    void Disconnect();

    // Raises at most maxEvents queued events, in arrival order; returns how many.
    size_t Poll(size_t maxEvents);
    // Events waiting for a poll.
    size_t QueuedEvents() const;

    Event<> OnConnected;
    Event<std::vector<uint8_t>&> OnData;
    Event<> OnDisconnected;

    const TcpTransportSettings& Settings() const { return settings; }

private:
    struct Impl;
    TcpTransportSettings settings;
    std::unique_ptr<Impl> impl;
    std::shared_ptr<char> alive;
    int32_t attempt = 0;  // the id of the current attempt; events of older ones are dropped
};

}  // namespace oudiro

#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "messaging/LogLineBudget.h"
#include "messaging/tcp/TcpTransportSettings.h"

namespace oudiro {

// The listening side of the TCP message transport: one connection per client, every message framed
// with its length. Accepting, reading and writing run on the transport's own I/O thread; its events
// wait in a queue until the owner calls Poll on the main thread, which raises them there.
//
//   TcpTransportServer server;
//   server.OnData.Add([](int32_t id, std::vector<uint8_t>& message) { ... });
//   server.Start(0);                      // any free port; LocalPort() tells which
//   server.Poll(100000, 64);              // once per frame
class TcpTransportServer {
public:
    explicit TcpTransportServer(TcpTransportSettings settings = {});
    ~TcpTransportServer();
    TcpTransportServer(const TcpTransportServer&) = delete;
    TcpTransportServer& operator=(const TcpTransportServer&) = delete;

    // Listens on every IPv4 interface (127.0.0.1 with settings.loopbackOnly), over TLS when the
    // settings hold a context; false (and a logged error) when the port cannot be opened.
    bool Start(int port);
    // Stops listening and closes every connection; their Disconnected events follow in a later poll.
    void Stop();
    bool IsActive() const { return active; }
    // The port listened on, or 0.
    int LocalPort() const { return localPort; }

    // Queues one message for the connection; false (logged) when it is empty or larger than the largest
    // message. A connection that is gone is ignored.
    bool Send(int32_t connectionId, std::span<const uint8_t> message);
    // Closes the connection once what was sent before has been written; Disconnected follows.
    void Disconnect(int32_t connectionId);
    // The remote address of a connection reported connected and not yet reported disconnected.
    std::string RemoteAddress(int32_t connectionId) const;

    // Raises at most maxEvents queued events, and at most maxMessagesPerConnection messages of one
    // connection (the rest of that connection's events wait for the next poll), in arrival order;
    // returns how many.
    size_t Poll(size_t maxEvents, size_t maxMessagesPerConnection = std::numeric_limits<size_t>::max());
    // Events waiting for a poll, and the bytes they hold (each message with its event's cost).
    size_t QueuedEvents() const;
    size_t QueuedBytes() const;
    // Connections closed because their TLS handshake failed or did not come (settings.tls only).
    size_t FailedHandshakes() const;

    Event<int32_t> OnConnected;
    // The handler may take the bytes (std::move).
    Event<int32_t, std::vector<uint8_t>&> OnData;
    Event<int32_t> OnDisconnected;

    const TcpTransportSettings& Settings() const { return settings; }

private:
    struct Impl;
    TcpTransportSettings settings;
    std::unique_ptr<Impl> impl;
    std::shared_ptr<char> alive;
    std::unordered_map<int32_t, std::string> addresses;  // main thread
    LogLineBudget errorLines{20, std::chrono::seconds(1)};
    bool active = false;
    int localPort = 0;
};

}  // namespace oudiro

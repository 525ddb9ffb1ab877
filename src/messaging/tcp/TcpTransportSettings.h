#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

namespace oudiro {

class TcpTlsContext;

// The settings of the TCP message transport, fixed when a transport client or server is made.
struct TcpTransportSettings {
    // Every message is a whole writer buffer: minMessageSize doubled k times, at most maxMessageSize
    // (64, 128, ... 16384). Any other length is refused on send and closes the connection on receipt.
    size_t minMessageSize = 64;
    size_t maxMessageSize = 16384;
    // A connection on which nothing arrives for this long is closed; also bounds a connect attempt.
    std::chrono::milliseconds receiveTimeout{20000};
    // Received bytes of one connection waiting for the owner's poll, each message counted with the
    // cost of its queued event; past it that connection is not read until the owner catches up, so
    // one flooding peer cannot grow memory or crowd out others.
    size_t maxQueuedReceiveBytes = 256 * 1024;
    // Bytes of one connection waiting to be written; a peer that stops reading is closed past it.
    size_t maxQueuedSendBytes = 4 * 1024 * 1024;
    // A server keeps at most this many connections, and this many from one remote address; a
    // connection past either is closed as soon as it is accepted.
    size_t maxConnections = 4096;
    size_t maxConnectionsPerAddress = 32;
    // A server's TLS context (its certificate and key); none for plain TCP. A client is given its
    // context with each Connect instead.
    std::shared_ptr<TcpTlsContext> tls;
    // A server listens on 127.0.0.1 only instead of every IPv4 interface.
    bool loopbackOnly = false;
};

}  // namespace oudiro

#pragma once

#include <chrono>
#include <cstddef>

namespace oudiro {

// The settings of the TCP message transport, fixed when a transport client or server is made.
struct TcpTransportSettings {
    // Larger messages are refused on send and close the connection on receipt.
    size_t maxMessageSize = 16384;
    // A connection on which nothing arrives for this long is closed; also bounds a connect attempt.
    std::chrono::milliseconds receiveTimeout{20000};
    // Received bytes of one connection waiting for the owner's poll; past it that connection is not
    // read until the owner catches up, so one flooding peer cannot grow memory or crowd out others.
    size_t maxQueuedReceiveBytes = 256 * 1024;
    // Bytes of one connection waiting to be written; a peer that stops reading is closed past it.
    size_t maxQueuedSendBytes = 4 * 1024 * 1024;
};

}  // namespace oudiro

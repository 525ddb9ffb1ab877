#pragma once

#include <chrono>
#include <cstddef>

#include "encoding/SignalWriter.h"

namespace oudiro {

// What the TCP adapters fix of the transport and of the keep-alive.
struct TcpConstants {
    static constexpr size_t MaxMessageSize = 16384;
    static constexpr std::chrono::milliseconds ReceiveTimeout{20000};
    // The server pings each peer at least this far apart (seconds of real time); the client answers.
    static constexpr double PingIntervalSeconds = 5.0;
    static constexpr size_t ClientEventsPerFrame = 100;
    static constexpr size_t ServerEventsPerFrame = 100000;

    // The 64-byte buffer of a writer on the ping channel: 5F 00 and 62 zeros. Made once, shared by every
    // send.
    static const SignalWriter& PingPongPacket();
};

}  // namespace oudiro

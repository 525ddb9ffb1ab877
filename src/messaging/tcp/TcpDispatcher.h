#pragma once

#include "messaging/PollingDispatcher.h"

namespace oudiro {

// Polls a TCP client adapter or server once per frame, on its own engine object "TcpDispatcher".
class TcpDispatcher final : public PollingDispatcher<TcpDispatcher> {
public:
    static constexpr const char* ObjectName = "TcpDispatcher";
};

}  // namespace oudiro

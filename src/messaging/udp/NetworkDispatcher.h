#pragma once

#include "messaging/PollingDispatcher.h"

namespace oudiro {

// Polls a UDP client adapter or server once per frame, on its own engine object "NetworkDispatcher".
class NetworkDispatcher final : public PollingDispatcher<NetworkDispatcher> {
public:
    static constexpr const char* ObjectName = "NetworkDispatcher";
};

}  // namespace oudiro

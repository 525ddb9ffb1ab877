#pragma once

#include <string>

namespace oudiro {

class UdpTransportManager;

// The settings every UDP manager of the messaging layer runs with.
struct UdpTransportExtensions {
    static constexpr int UpdateTime = 15;
    static constexpr int PingInterval = 1000;
    static constexpr int DisconnectTimeout = 8000;

    // Update period 15 ms, ping interval 1000 ms, disconnect time-out 8000 ms.
    static void ApplyConfiguration(UdpTransportManager& manager);

    // The connection key comes from the configuration of client and server alike (17 printable ASCII
    // characters in use). Throws std::invalid_argument unless it is 1 to 255 printable ASCII characters.
    static const std::string& CheckConnectionKey(const std::string& key);
};

}  // namespace oudiro

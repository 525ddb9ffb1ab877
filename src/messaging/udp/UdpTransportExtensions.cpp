/*
 * Applies the shared timing settings to a transport manager and validates connection keys, handing
 * a valid key back by reference so that a constructor can check it while initialising.
 */
#include "messaging/udp/UdpTransportExtensions.h"

#include <algorithm>
#include <stdexcept>

#include "messaging/udp/UdpTransportManager.h"
#include "messaging/udp/UdpWire.h"

namespace oudiro {

void UdpTransportExtensions::ApplyConfiguration(UdpTransportManager& manager) {
    manager.SetUpdateTime(UpdateTime);
    manager.SetPingInterval(PingInterval);
    manager.SetDisconnectTimeout(DisconnectTimeout);
}

const std::string& UdpTransportExtensions::CheckConnectionKey(const std::string& key) {
    // Bytes above 0x7E fail whether char is signed or not: 0x80 is either negative or too large.
    bool printable = std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (key.empty() || key.size() > UdpWire::MaxKeyLength || !printable)
        throw std::invalid_argument("The UDP connection key must be 1 to 255 printable ASCII characters.");
    return key;
}

}  // namespace oudiro

/*
 * Builds the shared ping packet on the first call; C++ makes that initialisation thread-safe.
 */
#include "messaging/tcp/TcpConstants.h"

#include "messaging/ScopeChannel.h"

namespace oudiro {

const SignalWriter& TcpConstants::PingPongPacket() {
    static const SignalWriter packet(ScopeChannel::Ping);
    return packet;
}

}  // namespace oudiro

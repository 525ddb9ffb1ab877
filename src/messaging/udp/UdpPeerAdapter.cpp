/*
 * Passes a server peer's calls to the shared transport manager, holding the manager weakly and its
 * own transport peer strongly.
 */
#include "messaging/udp/UdpPeerAdapter.h"

#include "messaging/udp/UdpTransportManager.h"

namespace oudiro {

UdpPeerAdapter::UdpPeerAdapter(std::weak_ptr<UdpTransportManager> manager,
                               std::shared_ptr<UdpTransportPeer> peer)
    : manager(std::move(manager)), peer(std::move(peer)) {}

bool UdpPeerAdapter::IsConnected() const {
    return peer->IsConnected();
}

std::string UdpPeerAdapter::ipAddress() const {
    return peer->Address();
}

void UdpPeerAdapter::SendSignal(const SignalWriter& signal) {
    // Once the manager is gone the lock fails and the message is dropped silently.
    if (auto m = manager.lock()) m->Send(*peer, signal.Written());
}

void UdpPeerAdapter::Disconnect() {
    if (auto m = manager.lock()) m->Disconnect(*peer);
}

}  // namespace oudiro

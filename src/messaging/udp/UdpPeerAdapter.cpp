#include "messaging/udp/UdpPeerAdapter.h"

#include "messaging/udp/UdpTransportManager.h"

namespace oudiro {

UdpPeerAdapter::UdpPeerAdapter(std::weak_ptr<UdpTransportManager> manager,
                               std::shared_ptr<UdpTransportPeer> peer)
    : manager_(std::move(manager)), peer_(std::move(peer)) {}

bool UdpPeerAdapter::IsConnected() const {
    return peer_->IsConnected();
}

std::string UdpPeerAdapter::ipAddress() const {
    return peer_->Address();
}

void UdpPeerAdapter::SendSignal(const SignalWriter& signal) {
    if (auto manager = manager_.lock()) manager->Send(*peer_, signal.Written());
}

void UdpPeerAdapter::Disconnect() {
    if (auto manager = manager_.lock()) manager->Disconnect(*peer_);
}

}  // namespace oudiro

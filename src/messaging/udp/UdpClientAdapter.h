#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Liveness.h"
#include "messaging/INetworkClientAdapter.h"
#include "messaging/INetworkDispatcher.h"
#include "messaging/udp/IUdpTransportListener.h"

namespace oudiro {

class NetworkDispatcher;
class UdpTransportManager;

// A NetworkClient's reliable-UDP stack. Every message leaves as exactly the writer's written bytes,
// reliable and ordered; the connection request carries the connection key, which the server checks
// before the connection counts as up. The transport keeps the connection alive itself, so the ping
// channel is not used. Unlike the TCP adapter it stays set up when a connection ends.
class UdpClientAdapter final : public INetworkClientAdapter,
                               public IUdpTransportListener,
                               public INetworkDispatcher {
public:
    static constexpr std::string_view LogCategory = "UdpClientAdapter";
    // Where this process's clients bind their sockets, asked once per set-up: a load test's bots
    // spread over loopback addresses, as a server admits only so many ends from one. None: any.
    static inline std::function<std::string()> localAddressSource;

    // The key is a setting shared with the server (UdpTransportExtensions::CheckConnectionKey).
    explicit UdpClientAdapter(std::string connectionKey);
    ~UdpClientAdapter() override;

    bool IsSetup() const override { return manager != nullptr; }
    bool IsConnected() const override { return isConnected; }
    bool IsConnecting() const override { return isConnecting; }
    void SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) override;
    void TeardownClient() override;
    void Connect(const std::string& hostnameOrIP, int port) override;
    void SendSignal(const SignalWriter& signal) override;
    void SendPong() override {}
    void Disconnect() override;
    void SetStateDisconnected() override;
    std::string_view TypeName() const override { return "UdpClientAdapter"; }

    void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& peer) override;
    void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>& peer,
                            UdpDisconnectReason reason) override;
    void OnNetworkError(std::string_view endPoint, std::string_view socketError) override;
    void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>& peer,
                          std::vector<uint8_t>& message) override;
    void OnNetworkReceiveUnconnected(std::string_view endPoint, std::vector<uint8_t>& message,
                                     UdpUnconnectedMessageType messageType) override;
    void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}
    void OnConnectionRequest(UdpConnectionRequest& request) override;

    void TickNetwork() override;
    void ApplicationWillQuit() override { TeardownClient(); }

private:
    std::string connectionKey;
    std::unique_ptr<UdpTransportManager> manager;
    // The transport peer of the latest Connect; events of earlier ones are not reported.
    std::shared_ptr<UdpTransportPeer> attempt;
    WeakRef<NetworkDispatcher> dispatcher;
    INetworkClientEvents* handler = nullptr;
    bool isConnected = false;
    bool isConnecting = false;
    bool logging = false;
};

}  // namespace oudiro

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Liveness.h"
#include "messaging/INetworkClientAdapter.h"
#include "messaging/INetworkDispatcher.h"

namespace oudiro {

class TcpDispatcher;
class TcpTransportClient;

// A NetworkClient's TCP stack, the default one. Every message leaves as the writer's whole buffer behind
// a 4-byte length; the transport's events reach the client on the main thread, at most 100 per frame,
// through the adapter's TcpDispatcher. The adapter tears itself down when its connection ends, so the
// client sets it up again before the next connect.
class TcpClientAdapter final : public INetworkClientAdapter, public INetworkDispatcher {
public:
    static constexpr std::string_view LogCategory = "TcpClientAdapter";

    TcpClientAdapter();
    ~TcpClientAdapter() override;

    bool IsSetup() const override { return client != nullptr; }
    bool IsConnected() const override { return isConnected; }
    bool IsConnecting() const override { return isConnecting; }
    void SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) override;
    void TeardownClient() override;
    void Connect(const std::string& hostnameOrIP, int port) override;
    void SendSignal(const SignalWriter& signal) override;
    void SendPong() override;
    void Disconnect() override;
    void SetStateDisconnected() override;
    std::string_view TypeName() const override { return "TcpClientAdapter"; }

    void TickNetwork() override;
    // The transport while set up; null otherwise.
    TcpTransportClient* Transport() const { return client.get(); }
    void ApplicationWillQuit() override { TeardownClient(); }

private:
    void TransportConnected();
    void TransportData(std::vector<uint8_t>& message);
    void TransportDisconnected();

    std::unique_ptr<TcpTransportClient> client;
    WeakRef<TcpDispatcher> dispatcher;
    INetworkClientEvents* handler = nullptr;
    ScopedSubscription connectedSub, dataSub, disconnectedSub;
    bool isConnected = false;
    bool isConnecting = false;
    bool logging = false;
};

}  // namespace oudiro

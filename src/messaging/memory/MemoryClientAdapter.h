#pragma once

#include <memory>
#include <string>

#include "engine/Liveness.h"
#include "messaging/INetworkClientAdapter.h"
#include "messaging/INetworkDispatcher.h"
#include "messaging/memory/MemoryNetwork.h"

namespace oudiro {

class MemoryDispatcher;

// A client adapter over a MemoryNetwork. It carries exactly the written bytes of each signal and
// stays set up after a lost connection. Its per-frame tick delivers at most MaxEventsPerTick events.
class MemoryClientAdapter final : public INetworkClientAdapter, public INetworkDispatcher {
public:
    static constexpr int MaxEventsPerTick = 100;

    explicit MemoryClientAdapter(MemoryNetwork& memoryNetwork) : network(memoryNetwork) {}
    ~MemoryClientAdapter() override;

    bool IsSetup() const override { return isSetup; }
    bool IsConnected() const override { return isConnected; }
    bool IsConnecting() const override { return isConnecting; }
    void SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) override;
    void TeardownClient() override;
    void Connect(const std::string& hostnameOrIP, int port) override;
    void SendSignal(const SignalWriter& signal) override;
    void SendPong() override;
    void Disconnect() override;
    void SetStateDisconnected() override;
    std::string_view TypeName() const override { return "MemoryClientAdapter"; }

    void TickNetwork() override;
    void ApplicationWillQuit() override { TeardownClient(); }

    // Messages sent over the connection so far (pongs included).
    int sentCount = 0;
    int pongCount = 0;
    const std::shared_ptr<MemoryConnection>& Connection() const { return connection; }

private:
    MemoryNetwork& network;
    INetworkClientEvents* handler = nullptr;
    MemoryDispatcher* dispatcher = nullptr;
    LivenessWatch dispatcherWatch;
    std::shared_ptr<MemoryConnection> connection;
    bool isSetup = false;
    bool isConnected = false;
    bool isConnecting = false;
    bool logging = false;
};

}  // namespace oudiro

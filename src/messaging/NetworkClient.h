#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "messaging/IClientScope.h"
#include "messaging/INetworkClientAdapter.h"
#include "messaging/INetworkClientEvents.h"
#include "messaging/ISignalProvider.h"
#include "runtime/Task.h"

namespace oudiro {

class RoutineAction;

enum class NetworkState : int32_t { Offline = 0, Connecting = 1, Connected = 2 };

// One outgoing connection of a client and the owner of the client halves of its scopes. It
// connects through a transport adapter, routes every incoming signal by channel to the system
// handling or to the active scope, keeps the scopes the server has not entered by identifier,
// follows redirects and can reconnect by itself.
//
//   NetworkClient client;
//   client.SetAdapter(std::make_unique<TcpClientAdapter>());
//   auto matchmaker = client.RegisterScope<ClientMatchmakerScope>(1);
//   client.Connect("play.example.org", 7777);
class NetworkClient : public IClientSignalProvider, public INetworkClientEvents {
public:
    NetworkClient();
    ~NetworkClient() override;
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Tears down the previous adapter, if any, and keeps the new one.
    void SetAdapter(std::unique_ptr<INetworkClientAdapter> clientAdapter);
    bool IsAdapterInitialized() const { return adapter != nullptr; }
    // The adapter's class name; empty without an adapter.
    std::string GetAdapterType() const;
    INetworkClientAdapter* Adapter() const { return adapter.get(); }

    template <class TClientScope>
    std::shared_ptr<TClientScope> RegisterScope(ScopeIdentifier scopeIdentifier) {
        return RegisterScope(std::make_shared<TClientScope>(), scopeIdentifier);
    }
    // Initialises the scope and keeps it, inactive, for the client's life (replacing an inactive
    // scope of that identifier).
    template <class TClientScope>
    std::shared_ptr<TClientScope> RegisterScope(std::shared_ptr<TClientScope> scope,
                                                ScopeIdentifier scopeIdentifier) {
        AddScope(scope, scopeIdentifier);
        return scope;
    }

    SignalWriter CreateSignal(int16_t channelId) override { return SignalWriter(channelId); }
    void SendSignal(const SignalWriter& signal) override;

    virtual void Connect(const std::string& hostOrIP, int port);
    virtual void Disconnect();
    // Connects again to the last address, after the delay when one is given. The task fails with
    // "Connect must be called first." without a known address, and when a pending wait is cancelled.
    std::shared_ptr<Task<bool>> Reconnect(std::optional<std::chrono::milliseconds> delay = std::nullopt);
    // Cancels a waiting reconnect or redirect (always, also after the adapter has torn itself down),
    // then exits every scope, clears the adapter's state and tears the adapter down.
    virtual void Dispose();

    virtual bool IsConnecting() const { return adapter && adapter->IsConnecting(); }
    virtual bool IsConnected() const { return adapter && adapter->IsConnected(); }
    NetworkState State() const;

    // INetworkClientEvents: called by the adapter from its per-frame tick.
    void DidConnect() override;
    void DidFailToConnect() override;
    void WillDisconnect() override;
    void DidDisconnect() override;
    void ProcessSignal(std::unique_ptr<ISignalReader> signal) override;

    bool IsRedirecting() const { return isRedirecting; }
    const std::string& LastHost() const { return lastHost; }
    int LastPort() const { return lastPort; }
    uint8_t LastDisconnectMsg() const { return lastDisconnectMsg; }
    const std::string& LogCategory() const { return _logCategory; }

    // The scope active on a channel, or the inactive scope of an identifier; null when there is none.
    IClientScope* FindActiveScope(ScopeChannel channel) const;
    IClientScope* FindInactiveScope(ScopeIdentifier identifier) const;
    size_t ActiveScopeCount() const { return activeScopes.size(); }

    Event<> OnConnected;
    Event<> OnConnectFailed;
    Event<uint8_t> OnDisconnected;
    Event<NetworkState> OnStateChanged;
    Event<> OnWillRedirect;
    Event<> OnDidRedirect;

    bool enableLogging = true;
    bool AutoRetryFailedConnection = false;
    bool AutoReconnect = false;
    std::chrono::milliseconds AutoReconnectDelay{5000};

private:
    void AddScope(std::shared_ptr<IClientScope> scope, ScopeIdentifier scopeIdentifier);
    void HandleSystemSignal(ScopeChannel channel, ISignalReader& reader);
    void EnterScope(ScopeChannel channel, ScopeIdentifier identifier);
    void ExitScope(ScopeChannel channel);
    void Redirect(std::string host, int port);
    void FollowRedirect();
    void PutInactive(std::shared_ptr<IClientScope> scope);
    void CancelDelayedReconnect();
    void ClientLog(const std::string& text) const;

    std::unique_ptr<INetworkClientAdapter> adapter;
    std::vector<std::pair<ScopeChannel, std::shared_ptr<IClientScope>>> activeScopes;
    std::vector<std::pair<ScopeIdentifier, std::shared_ptr<IClientScope>>> inactiveScopes;
    std::string _logCategory;
    std::string lastHost;
    int lastPort = 0;
    uint8_t lastDisconnectMsg = 0;
    bool isRedirecting = false;
    // Disconnect was asked of a connection the adapter may still report as up until its end arrives.
    bool disconnectAsked = false;
    // The waiting delayed reconnect (the cancellation handle) and its task.
    std::shared_ptr<RoutineAction> cancelSource;
    std::shared_ptr<Task<bool>> pendingReconnect;
    // A redirect waiting for the end of the old connection before it connects to its target.
    struct RedirectTarget {
        std::string host;
        int port = 0;
        bool autoReconnect = false;
    };
    std::optional<RedirectTarget> redirectTarget;
};

}  // namespace oudiro

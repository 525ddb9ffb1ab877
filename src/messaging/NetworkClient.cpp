/*
 * Drives one client connection through a replaceable adapter and moves scopes between an inactive
 * list, keyed by identifier, and an active list, keyed by channel. Connect passes this object to
 * the adapter as its event receiver, and the outcome comes back through DidConnect,
 * DidFailToConnect and DidDisconnect. Incoming signals on system channels enter, exit or switch
 * scopes, end the connection or redirect it; other signals go to the scope active on their
 * channel. Automatic reconnects and redirects both go through Reconnect, which uses the remembered
 * host and port, and a waiting redirect takes precedence over an automatic reconnect.
 */
#include "messaging/NetworkClient.h"

#include <stdexcept>
#include <typeinfo>

#include "encoding/SignalExtensions.h"
#include "engine/EngineLog.h"
#include "messaging/TypeNames.h"
#include "messaging/WirefoldDebug.h"
#include "runtime/RoutineAction.h"

namespace oudiro {

namespace {
float Seconds(std::chrono::milliseconds span) {
    return static_cast<float>(span.count()) / 1000.0f;
}
}  // namespace

NetworkClient::NetworkClient() = default;

NetworkClient::~NetworkClient() {
    // Timers must not call into a client that is gone.
    CancelDelayedReconnect();
}

// A null adapter is accepted and leaves the client without one; Connect and SendSignal then throw.
void NetworkClient::SetAdapter(std::unique_ptr<INetworkClientAdapter> clientAdapter) {
    if (adapter) adapter->TeardownClient();
    adapter = std::move(clientAdapter);
    _logCategory.clear();
    if (adapter) {
        _logCategory = std::string(adapter->TypeName());
        // Cuts every "Adapter" (7 characters) out of the name, so "TcpClientAdapter" logs as
        // "TcpClient".
        for (size_t at; (at = _logCategory.find("Adapter")) != std::string::npos;) _logCategory.erase(at, 7);
    }
}

std::string NetworkClient::GetAdapterType() const {
    return adapter ? std::string(adapter->TypeName()) : std::string();
}

void NetworkClient::AddScope(std::shared_ptr<IClientScope> scope, ScopeIdentifier scopeIdentifier) {
    // A second scope of an identifier that is active now would collide with it when the connection ends.
    for (auto& [channel, active] : activeScopes)
        if (active->scopeIdentifier() == scopeIdentifier && active != scope)
            throw std::logic_error("A client scope with the identifier " + scopeIdentifier.ToString() +
                                   " is active; register each identifier once.");
    // Runs before either list is touched, so a scope whose initialisation throws is not kept.
    scope->Initialize(*this, scopeIdentifier);
    for (auto& entry : inactiveScopes) {
        if (entry.first == scopeIdentifier) {
            entry.second = std::move(scope);
            return;
        }
    }
    inactiveScopes.emplace_back(scopeIdentifier, std::move(scope));
}

IClientScope* NetworkClient::FindActiveScope(ScopeChannel channel) const {
    for (auto& [c, scope] : activeScopes)
        if (c == channel) return scope.get();
    return nullptr;
}

IClientScope* NetworkClient::FindInactiveScope(ScopeIdentifier identifier) const {
    for (auto& [id, scope] : inactiveScopes)
        if (id == identifier) return scope.get();
    return nullptr;
}

void NetworkClient::SendSignal(const SignalWriter& signal) {
    if (!adapter) throw std::logic_error("No adapter is set.");
    adapter->SendSignal(signal);
}

NetworkState NetworkClient::State() const {
    // Connected is tested first, so it wins if an adapter reports both states.
    if (IsConnected()) return NetworkState::Connected;
    if (IsConnecting()) return NetworkState::Connecting;
    return NetworkState::Offline;
}

void NetworkClient::ClientLog(const std::string& text) const {
    if (enableLogging) WirefoldDebug::Log(_logCategory, text);
}

void NetworkClient::Connect(const std::string& hostOrIP, int port) {
    if (!adapter) throw std::logic_error("No adapter is set.");
    // The game reconnects once more after every redirect's drop. On a live connection the TCP
    // transport would drop it without a word (stranding the scopes) and UDP would open a second one.
    if (!disconnectAsked && (adapter->IsConnected() || adapter->IsConnecting())) {
        ClientLog("Already connected or connecting; the connect to " + hostOrIP + ":" + std::to_string(port) +
                  " is ignored.");
        return;
    }
    disconnectAsked = false;
    // Stored before the attempt, so that a failed connect can be logged and retried with the same
    // address.
    lastHost = hostOrIP;
    lastPort = port;
    ClientLog("Client connecting to " + hostOrIP + ":" + std::to_string(port));
    try {
        // A transport that cannot be made (no file or thread to be had) is a failed connect too.
        if (!adapter->IsSetup()) adapter->SetupClient(*this, enableLogging);
        adapter->Connect(hostOrIP, port);
    } catch (const std::exception& e) {
        DidFailToConnect();
        WirefoldDebug::Log(std::string("Cloud not connect. ") + e.what());
    }
    OnStateChanged.Invoke(NetworkState::Connecting);
}

void NetworkClient::DidConnect() {
    // Forgets the reason of an earlier disconnect, so a later drop without a message reports 0.
    lastDisconnectMsg = 0;
    if (isRedirecting) {
        // Cleared before the event, so its handlers see the redirect as finished and a new one
        // would be accepted.
        isRedirecting = false;
        OnDidRedirect.Invoke();
    }
    ClientLog("Connected to " + lastHost + ":" + std::to_string(lastPort));
    OnConnected.Invoke();
    OnStateChanged.Invoke(State());
}

void NetworkClient::DidFailToConnect() {
    ClientLog("[" + TypeNames::Namespace(typeid(*this)) + "] Failed to connect to " + lastHost + ":" +
              std::to_string(lastPort));
    OnConnectFailed.Invoke();
    OnStateChanged.Invoke(State());
    // The events above run first, then a waiting redirect is followed instead of retrying the
    // address that just failed.
    if (redirectTarget) {
        FollowRedirect();
        return;
    }
    if (AutoRetryFailedConnection) Reconnect(AutoReconnectDelay);
}

void NetworkClient::Disconnect() {
    if (!adapter || !(adapter->IsConnected() || adapter->IsConnecting())) return;
    ClientLog("Disconnecting from " + lastHost + ":" + std::to_string(lastPort));
    // The scopes exit before the adapter is told to disconnect, so their exit handlers run ahead
    // of the close.
    WillDisconnect();
    // Set before the adapter call, so a Connect made from within that call already passes the
    // guard in Connect.
    disconnectAsked = true;
    adapter->Disconnect();
}

void NetworkClient::PutInactive(std::shared_ptr<IClientScope> scope) {
    ScopeIdentifier identifier = scope->scopeIdentifier();
    inactiveScopes.emplace_back(identifier, std::move(scope));
}

// Returns every active scope to the inactive list. A second call finds the active list empty and
// does nothing, so no scope exits twice for one connection.
void NetworkClient::WillDisconnect() {
    // Iterating over a local list keeps the loop valid if an exit handler changes the active
    // scopes.
    auto leaving = std::move(activeScopes);
    activeScopes.clear();
    for (auto& [channel, scope] : leaving) {
        PutInactive(scope);
        // A failing exit handler of one scope must not keep the others active.
        try {
            scope->ExitScope();
        } catch (const std::exception& e) {
            WirefoldDebug::LogException(e);
        }
    }
}

void NetworkClient::DidDisconnect() {
    // Comes first because State() and the guard in Connect both ask the adapter, and a reconnect
    // may start further down.
    if (adapter) adapter->SetStateDisconnected();
    OnDisconnected.Invoke(lastDisconnectMsg);
    OnStateChanged.Invoke(State());
    if (redirectTarget) {
        FollowRedirect();
        return;
    }
    if (AutoReconnect) Reconnect(AutoReconnectDelay);
}

void NetworkClient::CancelDelayedReconnect() {
    if (cancelSource) {
        cancelSource->Dispose();
        cancelSource.reset();
    }
    // The member is emptied before the task fails, so whatever reacts to the failure finds no
    // reconnect pending.
    if (auto task = std::exchange(pendingReconnect, nullptr))
        task->FinishWithFail("The reconnect was cancelled.");
}

// With no delay, or one of zero or less, the connect is started and the task finished before this
// returns; FollowRedirect relies on that. Success means that Connect returned without throwing,
// not that the connection is up: DidConnect reports that later.
std::shared_ptr<Task<bool>> NetworkClient::Reconnect(std::optional<std::chrono::milliseconds> delay) {
    auto task = Task<bool>::Create();
    if (lastHost.empty()) {
        task->FinishWithFail("Connect must be called first.");
        return task;
    }
    if (!delay || delay->count() <= 0) {
        try {
            Connect(lastHost, lastPort);
            task->FinishWithSuccess(true);
        } catch (const std::exception& e) {
            task->FinishWithFail(e.what());
        }
        return task;
    }
    // One delayed reconnect at a time: a newer one replaces a waiting one.
    CancelDelayedReconnect();
    pendingReconnect = task;
    cancelSource = RoutineAction::OneTimeAction([this] {
        // Both members are released before Connect, because a failing Connect can schedule the
        // next reconnect through DidFailToConnect, and clearing them afterwards would discard that
        // new one.
        cancelSource.reset();
        auto waiting = std::exchange(pendingReconnect, nullptr);
        try {
            Connect(lastHost, lastPort);
            if (waiting) waiting->FinishWithSuccess(true);
        } catch (const std::exception& e) {
            if (waiting) waiting->FinishWithFail(e.what());
        }
    });
    // The timer takes seconds: the default delay of 5000 ms becomes 5.0.
    cancelSource->ExecuteAfter(Seconds(*delay));
    return task;
}

void NetworkClient::Dispose() {
    // A TCP adapter tears itself down when its connection is lost, so the reconnect that the loss
    // started may be all that is left to stop.
    CancelDelayedReconnect();
    // Dropped before the teardown, so a disconnect reported during it cannot start a connect to
    // the redirect target.
    redirectTarget.reset();
    if (!adapter || !adapter->IsSetup()) return;
    WillDisconnect();
    adapter->SetStateDisconnected();
    adapter->TeardownClient();
}

void NetworkClient::ProcessSignal(std::unique_ptr<ISignalReader> signal) {
    // Bytes from the server never break the connection: a failure is logged and the signal dropped.
    try {
        // Reading the channel moves the reader on to the payload, which is where the system
        // handling and the scopes start.
        ScopeChannel channel = SignalExtensions::ReadScopeChannel(*signal);
        if (channel.IsSystemChannel()) {
            HandleSystemSignal(channel, *signal);
        } else if (IClientScope* scope = FindActiveScope(channel)) {
            scope->ProcessSignal(std::move(signal));
        } else {
            WirefoldDebug::LogWarning("Client could not process signal on unknown channel " +
                                      channel.ToString() + ".");
        }
    } catch (const std::exception& e) {
        WirefoldDebug::LogError("Client dropped a signal it could not process.");
        WirefoldDebug::LogException(e);
    }
}

// Each case reads all its fields before acting, so a read that throws on a short signal leaves
// scopes and connection as they were. Channels without a case are ignored silently.
void NetworkClient::HandleSystemSignal(ScopeChannel channel, ISignalReader& reader) {
    switch (channel) {
        case ScopeChannel::EnterScope: {
            ScopeChannel scopeChannel = SignalExtensions::ReadScopeChannel(reader);
            ScopeIdentifier identifier = SignalExtensions::ReadScopeIdentifier(reader);
            EnterScope(scopeChannel, identifier);
            break;
        }
        case ScopeChannel::ExitScope:
            ExitScope(SignalExtensions::ReadScopeChannel(reader));
            break;
        case ScopeChannel::SwitchScope: {
            ScopeChannel previous = SignalExtensions::ReadScopeChannel(reader);
            ScopeChannel next = SignalExtensions::ReadScopeChannel(reader);
            ScopeIdentifier identifier = SignalExtensions::ReadScopeIdentifier(reader);
            // Exiting first frees the channel and puts the scope back in the inactive list, so a
            // switch may reuse the same channel or identifier.
            ExitScope(previous);
            EnterScope(next, identifier);
            break;
        }
        case ScopeChannel::DisconnectMessage:
            // Kept before disconnecting, because DidDisconnect passes this byte to the
            // OnDisconnected handlers.
            lastDisconnectMsg = reader.ReadByte();
            Disconnect();
            break;
        case ScopeChannel::RedirectMessage: {
            std::string host = reader.ReadString();
            int port = reader.ReadInt32();
            Redirect(std::move(host), port);
            break;
        }
        case ScopeChannel::Ping:
            if (adapter) adapter->SendPong();
            break;
        default:
            break;
    }
}

void NetworkClient::EnterScope(ScopeChannel channel, ScopeIdentifier identifier) {
    auto it = inactiveScopes.begin();
    while (it != inactiveScopes.end() && it->first != identifier) ++it;
    if (it == inactiveScopes.end()) {
        WirefoldDebug::LogWarning(
            "Failed to enter scope. No client scope is registered with the identifier " +
            identifier.ToString() + ".");
        return;
    }
    // Checked first, so a refused enter leaves the scope where it was.
    if (FindActiveScope(channel))
        throw std::logic_error("Failed to enter scope. A client scope is already active on channel " +
                               channel.ToString() + ".");
    std::shared_ptr<IClientScope> scope = std::move(it->second);
    inactiveScopes.erase(it);
    // Listed as active before its enter handler runs, so the handler can already find the scope by
    // its channel.
    activeScopes.emplace_back(channel, scope);
    scope->EnterScope(channel);
}

void NetworkClient::ExitScope(ScopeChannel channel) {
    auto it = activeScopes.begin();
    while (it != activeScopes.end() && it->first != channel) ++it;
    if (it == activeScopes.end()) {
        WirefoldDebug::LogWarning("Failed to exit scope. No client scope is registered on channel " +
                                  channel.ToString() + ".");
        return;
    }
    std::shared_ptr<IClientScope> scope = std::move(it->second);
    activeScopes.erase(it);
    // Put back before the exit handler runs, so the scope can be entered again even if that
    // handler throws.
    PutInactive(scope);
    scope->ExitScope();
}

void NetworkClient::Redirect(std::string host, int port) {
    if (isRedirecting) {
        EngineLog::Exception(std::logic_error("Already being redirected. Ignoring redirect message."));
        return;
    }
    ClientLog("Redirecting to " + host + ":" + std::to_string(port));
    isRedirecting = true;
    // Raised before AutoReconnect is saved below, so a value set by a handler is the one restored
    // after the redirect.
    OnWillRedirect.Invoke();
    redirectTarget = RedirectTarget{std::move(host), port, AutoReconnect};
    AutoReconnect = false;
    // The target is connected once the adapter reports the old connection's end (DidDisconnect),
    // however many frames that takes: connecting sooner would let that end land on the new attempt.
    bool connectionToEnd = adapter && (adapter->IsConnected() || adapter->IsConnecting());
    Disconnect();
    if (!connectionToEnd) FollowRedirect();
}

// Requires a waiting target; the callers either test for one or have just set it.
void NetworkClient::FollowRedirect() {
    RedirectTarget target = std::move(*redirectTarget);
    // Emptied before reconnecting, so a connect that fails at once does not come back here through
    // DidFailToConnect.
    redirectTarget.reset();
    lastHost = target.host;
    lastPort = target.port;
    auto task = Reconnect(std::chrono::milliseconds(0));
    // A failed reconnect leaves AutoReconnect off and the redirect marked, refusing later ones.
    if (task->isSuccessful) AutoReconnect = target.autoReconnect;
}

}  // namespace oudiro

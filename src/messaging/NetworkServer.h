#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "encoding/SignalExtensions.h"
#include "engine/Event.h"
#include "messaging/ChannelGenerator.h"
#include "messaging/IServerScope.h"
#include "messaging/ISignalProvider.h"
#include "messaging/NetworkPeer.h"
#include "messaging/PeerTarget.h"
#include "messaging/ScopeChannel.h"
#include "messaging/TypeNames.h"
#include "messaging/WirefoldDebug.h"

namespace oudiro {

// The server of one transport: it keeps the registered scopes by channel, puts every new peer into
// the default scope, routes each incoming signal to the scope of its channel and sends to peer targets.
//
// A transport server derives from it and, from its per-frame tick on the main thread:
//   - on a new connection: auto peer = std::make_shared<TPeer>(); peer->SetAdapter(...);
//     remember it by connection; PeerConnected(peer);
//   - on a message: find the peer (unknown: LogError "Received message from unknown peer.", drop it);
//     ProcessSignal(reader, peer) with a reader at the message's first byte;
//   - on a closed connection: find and forget the peer; PeerDisconnected(peer) (unknown: "Failed to
//     remove peer {0}" when WirefoldDebug::logFailedPeerRemovals is set).
template <class TPeer>
class NetworkServer : public IServerSignalProvider<TPeer> {
    static_assert(std::is_base_of_v<NetworkPeer, TPeer>, "a server's peers derive from NetworkPeer");

public:
    using PeerPtr = std::shared_ptr<TPeer>;
    using Scope = IServerScopeOf<TPeer>;
    using ScopePtr = std::shared_ptr<Scope>;

    // Messages of one peer that a transport server hands on per frame; the rest wait for later
    // frames, so that one peer's flood cannot crowd out the others.
    static constexpr size_t PeerMessagesPerFrame = 64;

    NetworkServer() : channelGenerator(-32768, 32767) {}
    ~NetworkServer() override = default;
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    virtual bool IsListening() const = 0;
    // True when the listener is open.
    virtual bool StartListening(int port) = 0;
    SignalWriter CreateSignal(int16_t channelId) override { return SignalWriter(channelId); }
    // To the one target peer, or to every peer of the group but its exception, in the group's order,
    // each with the same writer.
    virtual void SendSignal(PeerTarget<TPeer>& target, const SignalWriter& writer) {
        target.ForEachTarget([&](TPeer& peer) { peer.SendSignal(writer); });
    }
    // The connected peers of this transport.
    virtual std::vector<PeerPtr> Peers() const = 0;
    virtual int PeerCount() const { return peerCount; }

    // Stores the scope under its channel (replacing that channel's entry); the first one becomes the default.
    virtual void AddRegisteredScope(const ScopePtr& scope) {
        registeredScopes[scope->channel()] = scope;
        if (!defaultScope) defaultScope = scope;
    }
    virtual bool RemoveRegisterScope(ScopeChannel channel) {
        if (registeredScopes.erase(channel) == 0) return false;
        endedScopes.emplace_back(channel, std::chrono::steady_clock::now());
        if (endedScopes.size() > MaxEndedScopesRemembered) endedScopes.pop_front();
        return true;
    }

    template <class TServerScope>
    std::shared_ptr<TServerScope> RegisterScope(ScopeIdentifier scopeIdentifier) {
        return RegisterScope(std::make_shared<TServerScope>(), scopeIdentifier);
    }
    // Initialises the scope (it takes its channel from this server's generator) and registers it.
    template <class TServerScope>
    std::shared_ptr<TServerScope> RegisterScope(std::shared_ptr<TServerScope> scope,
                                                ScopeIdentifier scopeIdentifier) {
        scope->InitializeServerScope(*this, scopeIdentifier, channelGenerator);
        AddRegisteredScope(scope);
        return scope;
    }

    // Removes the scope and frees its channel. The default scope cannot be removed.
    void UnregisterScope(Scope& scope) {
        if (defaultScope.get() == &scope)
            throw std::logic_error("Failed to unregister Scope because it is the default Scope");
        auto it = registeredScopes.find(scope.channel());
        if (it == registeredScopes.end() || it->second.get() != &scope)
            throw std::logic_error("Failed to remove the Scope " + TypeNames::FullName(typeid(scope)) +
                                   " because it was not registered " + TypeNames::ShortName(typeid(*this)) +
                                   ".");
        ScopePtr keep = it->second;
        RemoveRegisterScope(scope.channel());
        scope.Dispose();
    }

    const ScopePtr& GetDefaultScope() const { return defaultScope; }
    virtual void SetDefaultScope(ScopePtr scope) { defaultScope = std::move(scope); }
    int RegisteredScopeCount() const { return static_cast<int>(registeredScopes.size()); }
    Scope* FindScope(ScopeChannel channel) const {
        auto it = registeredScopes.find(channel);
        return it == registeredScopes.end() ? nullptr : it->second.get();
    }

    // The first peer of Peers(), in its order, that the selector accepts; null when none does.
    PeerPtr FindPeer(const std::function<bool(const TPeer&)>& selector) const {
        for (const PeerPtr& peer : Peers())
            if (peer && selector(*peer)) return peer;
        return nullptr;
    }

    // Called by the transport for a new connection: the peer enters the default scope with an enter message.
    void PeerConnected(const PeerPtr& peer) {
        ++peerCount;
        OnPeerConnected.Invoke(peer);
        if (!defaultScope) throw std::logic_error("Default scope is not yet set.");
        defaultScope->AddPeer(peer, true);
    }

    // Called by the transport for a closed connection: every scope drops the peer.
    void PeerDisconnected(const PeerPtr& peer) {
        peer->TransportClosed();
        peer->ForceDisconnect(false);
        --peerCount;
        OnPeerDisconnected.Invoke(peer);
    }

    // Called by the transport for each received message, the reader at the channel. A signal for an
    // unknown channel is logged and dropped; a ping answer (95), or a signal for a scope unregistered
    // in the last EndedScopeQuietSeconds (a client's late leave), is dropped silently. The warning and
    // error lines a peer's signals cause draw on that peer's budget (NetworkPeer::ProblemLineBurst).
    void ProcessSignal(ISignalReader& signal, const PeerPtr& sender) {
        int lines = 0;
        {
            WirefoldDebug::ProblemLineMeter meter(sender && !sender->MayLogProblems());
            Route(signal, sender);
            lines = meter.Lines();
        }
        if (sender && lines > 0 && sender->ChargeProblemLines(lines))
            WirefoldDebug::LogWarning("Signals of peer " + sender->ipAddress() +
                                      " keep failing; its next lines are not logged for a while.");
    }

    Event<const PeerPtr&> OnPeerConnected;
    Event<const PeerPtr&> OnPeerDisconnected;

    static constexpr int EndedScopeQuietSeconds = 60;
    static constexpr std::size_t MaxEndedScopesRemembered = 256;

protected:
    std::unordered_map<ScopeChannel, ScopePtr> registeredScopes;
    ScopePtr defaultScope;
    ChannelGenerator channelGenerator;
    int peerCount = 0;

private:
    bool EndedLately(ScopeChannel channel) {
        const auto now = std::chrono::steady_clock::now();
        while (!endedScopes.empty() &&
               now - endedScopes.front().second > std::chrono::seconds(EndedScopeQuietSeconds))
            endedScopes.pop_front();
        return std::any_of(endedScopes.begin(), endedScopes.end(),
                           [channel](const auto& ended) { return ended.first == channel; });
    }

    std::deque<std::pair<ScopeChannel, std::chrono::steady_clock::time_point>> endedScopes;

    void Route(ISignalReader& signal, const PeerPtr& sender) {
        // Bytes from a client never stop the server: a failure is logged and the signal dropped.
        try {
            ScopeChannel channel = SignalExtensions::ReadScopeChannel(signal);
            auto it = registeredScopes.find(channel);
            if (it != registeredScopes.end()) {
                ScopePtr scope = it->second;  // a receiver may unregister its own scope
                scope->ProcessSignal(signal, sender);
            } else if (channel != ScopeChannel::Ping && !EndedLately(channel)) {
                WirefoldDebug::LogWarning("Server could not process signal on unknown channel " +
                                          channel.ToString() + ".");
            }
        } catch (const std::exception& e) {
            WirefoldDebug::LogError("Server dropped a signal it could not process.");
            WirefoldDebug::LogException(e);
        }
    }
};

}  // namespace oudiro

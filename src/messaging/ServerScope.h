#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "encoding/SignalArguments.h"
#include "engine/Event.h"
#include "messaging/IServerScope.h"
#include "messaging/NetworkServer.h"
#include "messaging/PeerTarget.h"
#include "messaging/ServerScopeUtility.h"
#include "messaging/SignalMethodBinder.h"
#include "messaging/TypeNames.h"

namespace oudiro {

// The base of every server half of a scope pair. It keeps the peers that are in it (in entry
// order), tells a peer's client when it enters, leaves or is handed over, routes its peers'
// signals on its channel to its receivers and sends to chosen receivers:
//
//   SendToAll().PlayerDidPlayCard(seat, card);      // in a concrete scope
//   ReplyToPeer().RequestRefused(reason);           // inside a receiver
//
// The generated half derives from it, implements TScopeSender with Send(...) calls, and declares
// its receivers with OUDIRO_RECEIVER_TABLE and BindReceivers (see ReceiverBinder).
template <class TPeer, class TScopeSender>
class ServerScope : public IServerScopeOf<TPeer> {
public:
    using PeerPtr = std::shared_ptr<TPeer>;
    using Scope = IServerScopeOf<TPeer>;

    ServerScope() = default;
    ServerScope(const ServerScope&) = delete;
    ServerScope& operator=(const ServerScope&) = delete;
    ~ServerScope() override {
        for (auto& [peer, subscription] : subscriptions) subscription.Remove();
    }

    Scope* fallbackScope() const override { return _fallbackScope; }

    void InitializeServerScope(NetworkServer<TPeer>& networkServer, ScopeIdentifier serverScopeIdentifier,
                               ChannelGenerator& channelGenerator) override {
        server = &networkServer;
        identifier = serverScopeIdentifier;
        assignedChannel = channelGenerator.AllocateValue();
        _channelGenerator = &channelGenerator;
        try {
            receivers = &GetReceiverTable();  // duplicate signal ids fail the registration here
        } catch (...) {
            channelGenerator.DeallocateValue(assignedChannel);
            throw;
        }
        isActive = true;
    }

    // Frees the scope's channel (called when the server unregisters it).
    void Dispose() override {
        if (_channelGenerator) _channelGenerator->DeallocateValue(assignedChannel);
    }

    void AddPeer(const PeerPtr& peer, bool sendEnterMessage) override {
        if (Contains(*peer)) throw std::logic_error("Peer already exists in this scope.");
        peers.push_back(peer);
        subscriptions[peer.get()] = peer->OnDisconnect.Add([this](NetworkPeer& p) { OnPeerDisconnected(p); });
        if (sendEnterMessage) ServerScopeUtility::SendEnterScopeMessage(*peer, *server, *this);
        OnPeerEntered(peer);
    }

    void RemovePeer(const PeerPtr& peer, bool sendExitMessage) override {
        auto it = std::find(peers.begin(), peers.end(), peer);
        if (it == peers.end())
            throw std::logic_error("Peer has not been added to this scope and cannot be removed.");
        PeerPtr keep = peer;  // the caller's reference may be the list entry itself
        peers.erase(it);
        auto sub = subscriptions.find(keep.get());
        if (sub != subscriptions.end()) {
            sub->second.Remove();
            subscriptions.erase(sub);
        }
        OnPeerExited(keep);
        if (keep->IsDestroyed() || !sendExitMessage) return;
        ServerScopeUtility::SendExitScopeMessage(*keep, *server, *this);
        if (_fallbackScope) _fallbackScope->AddPeer(keep, true);
    }

    // Sends the one system signal 92 and moves the peer without enter or exit messages.
    void HandoverPeer(const PeerPtr& peer, Scope& targetScope) final {
        PeerPtr keep = peer;
        ServerScopeUtility::SendSwitchedScopeMessage(*keep, *server, *this, targetScope);
        RemovePeer(keep, false);
        targetScope.AddPeer(keep, false);
    }

    // A signal from a peer that is not in the scope is dropped without a line.
    void ProcessSignal(ISignalReader& signal, const PeerPtr& sender) final {
        if (!Contains(*sender)) return;
        SenderPeer = sender;
        SignalMethodBinder::Invoke(*this, receivers ? *receivers : GetReceiverTable(), signal);
    }

    ScopeIdentifier scopeIdentifier() const override { return identifier; }
    ScopeChannel channel() const override { return assignedChannel; }
    std::string name() const override { return TypeNames::ShortName(typeid(*this)); }
    bool IsActive() const override { return isActive; }

    virtual TScopeSender& GetScopeSender() = 0;
    // The receiver table of the generated half (OUDIRO_RECEIVER_TABLE).
    virtual const ReceiverTable& GetReceiverTable() const = 0;

    const std::vector<PeerPtr>& Peers() const { return peers; }

    PeerPtr FindPeer(const std::function<bool(const TPeer&)>& findFunc) const {
        for (const PeerPtr& peer : peers)
            if (findFunc(*peer)) return peer;
        return nullptr;
    }
    PeerPtr FindPeerInAnyScope(const std::function<bool(const TPeer&)>& findFunc) const {
        return server ? server->FindPeer(findFunc) : nullptr;
    }

    // Choosing the receivers of the next signal; call one sender operation on the result.
    TScopeSender& SendToPeer(PeerPtr peer) {
        peerTarget.SetTargetPeer(std::move(peer));
        return GetScopeSender();
    }
    TScopeSender& ReplyToPeer() { return SendToPeer(SenderPeer); }
    TScopeSender& SendToPeers(const std::vector<PeerPtr>& group) {
        peerTarget.SetTargetPeerGroup(group);
        return GetScopeSender();
    }
    TScopeSender& SendToAll() { return SendToPeers(peers); }
    TScopeSender& SendToAllExcept(PeerPtr exceptionPeer) {
        peerTarget.SetTargetPeerGroup(peers);
        peerTarget.SetTargetPeerGroupException(std::move(exceptionPeer));
        return GetScopeSender();
    }
    TScopeSender& SendToPeersExcept(const std::vector<PeerPtr>& targetPeers, PeerPtr exceptionPeer) {
        peerTarget.SetTargetPeerGroup(targetPeers);
        peerTarget.SetTargetPeerGroupException(std::move(exceptionPeer));
        return GetScopeSender();
    }

    // A writer on the scope's channel with the signal id written.
    SignalWriter CreateSignal(int32_t signalID) {
        SignalWriter writer = server->CreateSignal(assignedChannel);
        writer.Write(signalID);
        return writer;
    }
    // To the receivers chosen last.
    void SendSignal(const SignalWriter& signal) { server->SendSignal(peerTarget, signal); }
    void SendSignal(const SignalWriter& signal, PeerPtr targetPeer) {
        peerTarget.SetTargetPeer(std::move(targetPeer));
        SendSignal(signal);
    }

    // One signal with its arguments, to the receivers chosen last: Send("PlayerDidPlayCard", seat, card).
    template <class... A>
    void Send(SignalName signal, const A&... args) {
        SignalWriter writer = CreateSignal(signal.id);
        (SignalArguments::Write(writer, args), ...);
        SendSignal(writer);
    }

    // The reply to a promise request, to the peer that asked (used by ReceiverBinder::AnswerPromise).
    template <class TReply>
    void SendPromiseReply(int32_t replyId, int32_t promiseId, const TReply& reply) {
        SignalWriter writer = CreateSignal(replyId);
        writer.Write(promiseId);
        SignalArguments::Write(writer, reply);
        SendSignal(writer, SenderPeer);
    }

    // The peer whose signal is being handled (the last sender).
    PeerPtr SenderPeer;
    NetworkServer<TPeer>* server = nullptr;
    PeerTarget<TPeer> peerTarget;

protected:
    // The peer's OnDisconnect: the scope drops it without an exit message.
    virtual void OnPeerDisconnected(NetworkPeer& peer) {
        for (const PeerPtr& p : peers) {
            if (p.get() == &peer) {
                RemovePeer(PeerPtr(p), false);
                return;
            }
        }
    }
    virtual void OnPeerEntered(const PeerPtr&) {}
    virtual void OnPeerExited(const PeerPtr&) {}

    // A scope that peers enter when they leave this one with an exit message.
    void SetFallbackScope(Scope* scope) { _fallbackScope = scope; }

private:
    bool Contains(const NetworkPeer& peer) const {
        return std::any_of(peers.begin(), peers.end(), [&](const PeerPtr& p) { return p.get() == &peer; });
    }

    std::vector<PeerPtr> peers;
    std::unordered_map<const NetworkPeer*, EventSubscription> subscriptions;
    const ReceiverTable* receivers = nullptr;
    ScopeIdentifier identifier;
    ScopeChannel assignedChannel;
    Scope* _fallbackScope = nullptr;
    ChannelGenerator* _channelGenerator = nullptr;
    bool isActive = false;
};

}  // namespace oudiro

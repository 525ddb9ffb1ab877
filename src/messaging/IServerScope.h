#pragma once

#include <memory>

#include "encoding/ISignalReader.h"
#include "messaging/ChannelGenerator.h"
#include "messaging/IBaseScope.h"
#include "messaging/ScopeChannel.h"
#include "messaging/ScopeIdentifier.h"

namespace oudiro {

template <class TPeer>
class NetworkServer;

// The part of a server scope that does not depend on the peer type.
class IServerScope : public IBaseScope {
public:
    virtual ScopeIdentifier scopeIdentifier() const = 0;
    virtual ScopeChannel channel() const = 0;
};

// A server scope over peers of type TPeer (the peer-typed form of IServerScope).
template <class TPeer>
class IServerScopeOf : public IServerScope {
public:
    using PeerPtr = std::shared_ptr<TPeer>;

    // The scope a peer enters when it leaves this one with an exit message; none by default.
    virtual IServerScopeOf* fallbackScope() const = 0;
    // Called by NetworkServer::RegisterScope: allocates the channel and binds the receivers.
    virtual void InitializeServerScope(NetworkServer<TPeer>& networkServer,
                                       ScopeIdentifier serverScopeIdentifier,
                                       ChannelGenerator& channelGenerator) = 0;
    virtual void AddPeer(const PeerPtr& peer, bool sendEnterMsg) = 0;
    virtual void RemovePeer(const PeerPtr& peer, bool sendExitMsg) = 0;
    virtual void HandoverPeer(const PeerPtr& peer, IServerScopeOf& targetScope) = 0;
    // The reader is positioned at the signal id; it is valid only during the call.
    virtual void ProcessSignal(ISignalReader& signal, const PeerPtr& sender) = 0;
    // Called by NetworkServer::UnregisterScope: frees the channel.
    virtual void Dispose() = 0;
};

}  // namespace oudiro

#pragma once

#include <memory>

#include "encoding/ISignalReader.h"
#include "messaging/IBaseScope.h"
#include "messaging/ISignalProvider.h"
#include "messaging/ScopeChannel.h"
#include "messaging/ScopeIdentifier.h"

namespace oudiro {

// The client half of a scope pair as the NetworkClient drives it.
class IClientScope : public IBaseScope {
public:
    virtual ScopeIdentifier scopeIdentifier() const = 0;
    virtual ScopeChannel channel() const = 0;
    // Called by NetworkClient::RegisterScope; binds the receivers and fails on duplicate signal ids.
    virtual void Initialize(IClientSignalProvider& serviceProvider, ScopeIdentifier scopeIdentifier) = 0;
    virtual void EnterScope(ScopeChannel channel) = 0;
    virtual void ExitScope() = 0;
    // The reader is positioned at the signal id and owns its bytes; a paused scope keeps it.
    virtual void ProcessSignal(std::unique_ptr<ISignalReader> signal) = 0;
    virtual void Dispose() = 0;
};

}  // namespace oudiro

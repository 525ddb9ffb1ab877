#pragma once

#include "encoding/SignalExtensions.h"
#include "messaging/IServerScope.h"
#include "messaging/ISignalProvider.h"
#include "messaging/ScopeChannel.h"

namespace oudiro::ServerScopeUtility {

// Each call builds one system signal through the server's provider and sends it to the one peer.

// 90: the scope's channel and identifier.
template <class TPeer>
void SendEnterScopeMessage(TPeer& peer, ISignalProvider& signalProvider, const IServerScope& scope) {
    SignalWriter signal = signalProvider.CreateSignal(ScopeChannel::EnterScope);
    SignalExtensions::WriteScopeChannel(signal, scope.channel());
    SignalExtensions::WriteScopeIdentifier(signal, scope.scopeIdentifier());
    peer.SendSignal(signal);
}

// 91: the scope's channel.
template <class TPeer>
void SendExitScopeMessage(TPeer& peer, ISignalProvider& signalProvider, const IServerScope& scope) {
    SignalWriter signal = signalProvider.CreateSignal(ScopeChannel::ExitScope);
    SignalExtensions::WriteScopeChannel(signal, scope.channel());
    peer.SendSignal(signal);
}

// 92: the previous channel, the new channel and the new scope's identifier.
template <class TPeer>
void SendSwitchedScopeMessage(TPeer& peer, ISignalProvider& signalProvider, const IServerScope& prevScope,
                              const IServerScope& newScope) {
    SignalWriter signal = signalProvider.CreateSignal(ScopeChannel::SwitchScope);
    SignalExtensions::WriteScopeChannel(signal, prevScope.channel());
    SignalExtensions::WriteScopeChannel(signal, newScope.channel());
    SignalExtensions::WriteScopeIdentifier(signal, newScope.scopeIdentifier());
    peer.SendSignal(signal);
}

}  // namespace oudiro::ServerScopeUtility

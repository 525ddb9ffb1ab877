/*
 * Runs the client side of a scope: it tracks entering and leaving, routes incoming signals to
 * receivers and builds outgoing ones. Initialize must come first, because creating or sending a
 * signal without a provider throws. Incoming signals go through the receiver table at once or,
 * during a pause, become stored invocations that SetIsPaused replays. A request's promise waits in
 * promiseHandler until ReceivePromise matches its reply by id or the scope exits.
 */
#include "messaging/ClientScope.h"

#include <stdexcept>
#include <typeinfo>

#include "messaging/TypeNames.h"

namespace oudiro {

void ClientScopeBase::Initialize(IClientSignalProvider& serviceProvider, ScopeIdentifier scopeIdentifier) {
    _signalProvider = &serviceProvider;
    identifier = scopeIdentifier;
    receivers = &GetReceiverTable();  // builds the table; duplicate ids fail here
}

void ClientScopeBase::EnterScope(ScopeChannel channel) {
    if (isActive) throw std::logic_error("Failed to enter active scope.");
    // Channel and active flag are set before the hook, since enter subscribers and the queued
    // signals send on assignedChannel.
    assignedChannel = channel;
    isActive = true;
    OnEnterScope();
}

void ClientScopeBase::OnEnterScope() {
    // Subscribers run first, so what they send directly goes out ahead of the queued signals.
    OnEnterScopeEvent.Invoke();
    SendQueuedSignals();
}

void ClientScopeBase::ExitScope() {
    if (!isActive) throw std::logic_error("Failed to exit inactive scope.");
    isActive = false;
    promiseHandler.ClearPromises();
    OnExitScope();
    // Comes after OnExitScope so that exit subscribers are still notified before Dispose may clear
    // them.
    Dispose();
}

void ClientScopeBase::OnExitScope() {
    OnExitScopeEvent.Invoke();
}

void ClientScopeBase::Dispose() {
    if (FlushScopeEventsOnDispose) {
        OnEnterScopeEvent.Clear();
        OnExitScopeEvent.Clear();
    }
}

std::string ClientScopeBase::name() const {
    return TypeNames::ShortName(typeid(*this));
}

void ClientScopeBase::ProcessSignal(std::unique_ptr<ISignalReader> signal) {
    const ReceiverTable& table = receivers ? *receivers : GetReceiverTable();
    if (_isPaused)
        pausedMessages.push_back(SignalMethodBinder::GetMessageInvocation(table, *this, std::move(signal)));
    else
        SignalMethodBinder::Invoke(*this, table, *signal);
}

void ClientScopeBase::SetIsPaused(bool value) {
    if (value == _isPaused) return;
    _isPaused = value;
    if (_isPaused) return;
    while (!pausedMessages.empty() && !_isPaused) {
        // Taken off the queue before it runs, so a receiver that pauses the scope again leaves
        // just the later signals waiting.
        SignalInvocation invocation = std::move(pausedMessages.front());
        pausedMessages.pop_front();
        invocation.Invoke(*this);
    }
}

void ClientScopeBase::DropPausedSignals() {
    pausedMessages.clear();
    _isPaused = false;
}

void ClientScopeBase::SetSignalQueueEnabled(bool value) {
    if (value)
        _queuedSignals.emplace();  // a new, empty queue even when one exists
    else
        _queuedSignals.reset();
}

void ClientScopeBase::SendQueuedSignals() {
    while (_queuedSignals && !_queuedSignals->empty()) {
        SignalWriter queued = std::move(_queuedSignals->front());
        _queuedSignals->pop_front();
        // The signal was written for an earlier channel: rewrite its channel field.
        SignalWriter signal(assignedChannel);
        auto written = queued.Written();
        // Starts at 2 because the new writer already holds the two-byte channel; of a 10-byte
        // signal, bytes 2 to 9 are copied.
        for (size_t i = 2; i < written.size(); ++i) signal.Write(written[i]);
        SendSignal(signal);
    }
}

SignalWriter ClientScopeBase::CreateSignal(int32_t signalID) {
    if (!_signalProvider) throw std::logic_error("The scope is not registered with a client.");
    SignalWriter writer = _signalProvider->CreateSignal(assignedChannel);
    writer.Write(signalID);
    return writer;
}

SignalWriter ClientScopeBase::CreatePromiseSignal(int32_t signalID,
                                                  std::shared_ptr<INetworkPromise> promise) {
    SignalWriter writer = CreateSignal(signalID);
    // The promise is waiting before the signal is sent, so its reply can find it.
    writer.Write(promiseHandler.EnqueuePromise(std::move(promise)));
    return writer;
}

void ClientScopeBase::SendSignal(const SignalWriter& signal) {
    if (!_signalProvider) throw std::logic_error("The scope is not registered with a client.");
    _signalProvider->SendSignal(signal);
}

void ClientScopeBase::ReceivePromise(ISignalReader& reader) {
    int32_t promiseId = SignalExtensions::ReadPromiseID(reader);
    promiseHandler.DequeueAndReceivePromise(promiseId, reader);
}

}  // namespace oudiro

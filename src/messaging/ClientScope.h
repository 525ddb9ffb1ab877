#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "encoding/SignalArguments.h"
#include "engine/Event.h"
#include "messaging/IClientScope.h"
#include "messaging/NetworkPromise.h"
#include "messaging/SignalMethodBinder.h"

namespace oudiro {

// The client half of a scope pair, without its sender type (see ClientScope below).
// A scope is registered once with a NetworkClient, inactive; the server enters and leaves it any
// number of times. While paused, incoming signals wait (with their bytes) and run on resume.
class ClientScopeBase : public IClientScope {
public:
    ClientScopeBase() = default;
    ClientScopeBase(const ClientScopeBase&) = delete;
    ClientScopeBase& operator=(const ClientScopeBase&) = delete;

    ScopeIdentifier scopeIdentifier() const override { return identifier; }
    ScopeChannel channel() const override { return assignedChannel; }
    void Initialize(IClientSignalProvider& serviceProvider, ScopeIdentifier scopeIdentifier) override;
    // Throws "Failed to enter active scope." when already active.
    void EnterScope(ScopeChannel channel) override;
    // Throws "Failed to exit inactive scope." when not active; forgets the waiting promises.
    void ExitScope() override;
    void ProcessSignal(std::unique_ptr<ISignalReader> signal) override;
    std::string name() const override;
    bool IsActive() const override { return isActive; }
    // Runs after every exit; with FlushScopeEventsOnDispose it drops the scope events' subscribers.
    void Dispose() override;

    // The receiver table of the generated half (OUDIRO_RECEIVER_TABLE).
    virtual const ReceiverTable& GetReceiverTable() const = 0;

    bool IsPaused() const { return _isPaused; }
    // Resuming runs the waiting signals in arrival order until one of them pauses the scope again.
    void SetIsPaused(bool value);
    size_t PausedMessageCount() const { return pausedMessages.size(); }
    // Forgets the signals waiting for the end of a pause and resumes (a scope left while paused).
    void DropPausedSignals();

    bool SignalQueueEnabled() const { return _queuedSignals.has_value(); }
    // True makes a new, empty outgoing queue (dropping what an enabled one held), false drops it.
    void SetSignalQueueEnabled(bool value);

    // A writer on the scope's channel with the signal id written.
    SignalWriter CreateSignal(int32_t signalID);
    // A request: the signal id, then the id of the promise now waiting for its reply.
    SignalWriter CreatePromiseSignal(int32_t signalID, std::shared_ptr<INetworkPromise> promise);
    void SendSignal(const SignalWriter& signal);
    // A promise reply: reads the promise id and hands the rest to the waiting promise.
    void ReceivePromise(ISignalReader& reader);

    // One signal with its arguments written in order: Send("PlayCard", card).
    template <class... A>
    void Send(SignalName signal, const A&... args) {
        SignalWriter writer = CreateSignal(signal.id);
        (SignalArguments::Write(writer, args), ...);
        SendSignal(writer);
    }
    // A promise request (no arguments travel); set the callback on the returned promise.
    template <class TReply>
    std::shared_ptr<ObjectPromise<TReply>> SendPromise(SignalName request) {
        auto promise = std::make_shared<ObjectPromise<TReply>>();
        SendSignal(CreatePromiseSignal(request.id, promise));
        return promise;
    }

    bool FlushScopeEventsOnDispose = false;
    Event<> OnEnterScopeEvent;
    Event<> OnExitScopeEvent;
    NetworkPromiseHandler promiseHandler;

protected:
    // Raises OnEnterScopeEvent, then sends the queued outgoing signals on the new channel.
    virtual void OnEnterScope();
    virtual void OnExitScope();
    // The outgoing queue while enabled (nothing of the layer adds to it); null otherwise.
    std::deque<SignalWriter>* queuedSignals() { return _queuedSignals ? &*_queuedSignals : nullptr; }

private:
    void SendQueuedSignals();

    IClientSignalProvider* _signalProvider = nullptr;
    const ReceiverTable* receivers = nullptr;
    ScopeIdentifier identifier;
    ScopeChannel assignedChannel;
    bool isActive = false;
    bool _isPaused = false;
    std::optional<std::deque<SignalWriter>> _queuedSignals;
    std::deque<SignalInvocation> pausedMessages;
};

// The base of every client half: TScopeSender is the half's generated sender interface, which the
// half implements and returns from GetScopeSender.
template <class TScopeSender>
class ClientScope : public ClientScopeBase {
public:
    virtual TScopeSender& GetScopeSender() = 0;
    TScopeSender& SendToServer() { return GetScopeSender(); }
};

}  // namespace oudiro

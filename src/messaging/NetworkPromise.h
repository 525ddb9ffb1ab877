#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "encoding/ISignalReader.h"
#include "encoding/SignalExtensions.h"
#include "messaging/WirefoldDebug.h"

namespace oudiro {

// A request waiting for its reply: Receive is called with the reader at the reply record.
class INetworkPromise {
public:
    virtual ~INetworkPromise() = default;
    virtual void Receive(ISignalReader& reader) = 0;
};

// A promise whose reply is one record of type T, handed to the requester's callback:
//   auto promise = SendPromise<GeneralStats>("GetGeneralStats");
//   promise->OnReceive([](const GeneralStats& stats) { ... });
template <Serializable T>
class ObjectPromise final : public INetworkPromise {
public:
    void OnReceive(std::function<void(const T&)> callback) { _onReceivePromise = std::move(callback); }

    void Receive(ISignalReader& reader) override {
        T record = SignalExtensions::ReadObject<T>(reader);
        if (_onReceivePromise)
            _onReceivePromise(record);
        else
            WirefoldDebug::Log("Received unhandled promise");
    }

private:
    std::function<void(const T&)> _onReceivePromise;
};

// A client scope's table of waiting promises by id. Ids start at 0 and stay small.
class NetworkPromiseHandler {
public:
    int32_t EnqueuePromise(std::shared_ptr<INetworkPromise> promise);
    // The smallest id from the number of pending promises upward that is not in use.
    int32_t GenerateUniqueKey() const;
    // Hands the reply to its promise and forgets it; an unknown id is logged and the reply dropped.
    // A promise whose Receive throws stays pending.
    void DequeueAndReceivePromise(int32_t promiseID, ISignalReader& reader);
    void ClearPromises() { pendingPromises.clear(); }
    size_t PendingCount() const { return pendingPromises.size(); }

private:
    std::unordered_map<int32_t, std::shared_ptr<INetworkPromise>> pendingPromises;
};

}  // namespace oudiro

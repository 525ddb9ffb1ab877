#pragma once

#include <cstdint>

#include "encoding/SignalWriter.h"

namespace oudiro {

// Makes the writer of a new signal with its channel already written.
class ISignalProvider {
public:
    virtual ~ISignalProvider() = default;
    virtual SignalWriter CreateSignal(int16_t channelId) = 0;
};

// The client's provider also sends: the NetworkClient.
class IClientSignalProvider : public ISignalProvider {
public:
    virtual void SendSignal(const SignalWriter& signal) = 0;
};

// The server's provider; sending goes through the server with a peer target.
template <class TPeer>
class IServerSignalProvider : public ISignalProvider {};

}  // namespace oudiro

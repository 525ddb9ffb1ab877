#pragma once

#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "encoding/ISignalReader.h"
#include "engine/HeadlessSession.h"
#include "messaging/INetworkClientEvents.h"

namespace oudiro::nettest {

// What a client adapter tells its client, with the readers kept as a paused scope would keep them.
struct EventsRecorder : INetworkClientEvents {
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<ISignalReader>> signals;

    void DidConnect() override { calls.push_back("DidConnect"); }
    void DidFailToConnect() override { calls.push_back("DidFailToConnect"); }
    void WillDisconnect() override { calls.push_back("WillDisconnect"); }
    void DidDisconnect() override { calls.push_back("DidDisconnect"); }
    void ProcessSignal(std::unique_ptr<ISignalReader> signal) override {
        signals.push_back(std::move(signal));
    }

    static Bytes Drain(ISignalReader& reader) {
        Bytes out;
        while (reader.Remaining() > 0) out.push_back(reader.ReadByte());
        return out;
    }
};

// Frames step a virtual clock; the transports' threads run on real time, so waits pump frames.
class AdapterFixture : public ::testing::Test {
protected:
    AdapterFixture() : session(0.01) {}
    void Tick() { session.engine.Tick(); }
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
        return PumpUntil(
            done, [this] { Tick(); }, limit);
    }

    HeadlessSession session;
    LogRecorder log;
};

}  // namespace oudiro::nettest

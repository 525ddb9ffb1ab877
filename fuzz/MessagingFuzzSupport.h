#pragma once

// What the messaging fuzz targets share: their peer, an empty client-side sender, a small record
// for signals, and the headless engine they step, with its log silenced (a line per input would
// bury the fuzzer's own output).

#include <cstdint>
#include <string>
#include <vector>

#include "encoding/SignalExtensions.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "messaging/IBaseScope.h"
#include "messaging/NetworkPeer.h"

namespace oudiro::fuzzsupport {

struct FuzzPeer : NetworkPeer {};

class IToClient : public IScopeSender {};

struct Record {
    int32_t value = 0;
    std::vector<std::string> names;
    void Serialize(ISignalWriter& w) const {
        w.Write(value);
        SignalExtensions::WriteArray(w, names);
    }
    void Deserialize(ISignalReader& r) {
        value = r.ReadInt32();
        names = SignalExtensions::ReadArray<std::string>(r);
    }
};

// One per process, made on first use; frames of 10 ms.
inline HeadlessSession& QuietSession() {
    static HeadlessSession session(0.01);
    static ScopedSubscription quiet =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    return session;
}

}  // namespace oudiro::fuzzsupport

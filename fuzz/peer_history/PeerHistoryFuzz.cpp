// A peer-history file as the reader meets it: any bytes either read or fail with the reader's
// error, never past the end; a history without time stamps reads every time as -1, and every record
// carries the payload its type has.

#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "gameserver/FeltboxPeerHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    std::vector<std::uint8_t> bytes(data, data + size);
    try {
        FeltboxPeerHistory h = FeltboxPeerHistory::FromBytes(bytes);
        for (const auto& e : h.peerEvents) {
            if (!h.hasTimestamps && e.eventTime != -1.0f) std::abort();
            bool none = e.type == FeltboxPeerEventType::StopMatchmaking;
            if (none == e.data.has_value()) std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}

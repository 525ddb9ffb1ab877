// The TCP frame reader against outside bytes arriving in any chunks: it must never read out of bounds
// or allocate past the largest message, and it must cut exactly what a one-pass reading cuts: only
// whole writer buffers (64 bytes doubled up to the largest message).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "messaging/tcp/TcpFrameReader.h"

namespace {

constexpr size_t MinMessage = 64;
constexpr size_t MaxMessage = 16384;

bool IsWriterBuffer(size_t n) {
    for (size_t size = MinMessage; size <= MaxMessage; size *= 2)
        if (n == size) return true;
    return false;
}

struct Cut {
    std::vector<std::vector<uint8_t>> messages;
    bool failed = false;
};

// The plain reading of a whole stream.
Cut Reference(std::span<const uint8_t> stream) {
    Cut cut;
    size_t at = 0;
    while (stream.size() - at >= 4) {
        uint32_t n = (uint32_t{stream[at]} << 24) | (uint32_t{stream[at + 1]} << 16) |
                     (uint32_t{stream[at + 2]} << 8) | uint32_t{stream[at + 3]};
        if (!IsWriterBuffer(n)) {
            cut.failed = true;
            break;
        }
        if (stream.size() - at - 4 < n) break;
        cut.messages.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                  stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
        at += 4 + n;
    }
    return cut;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the chunk size the stream arrives in.
    size_t chunk = size_t{data[0]} + 1;
    std::span<const uint8_t> stream(data + 1, size - 1);

    oudiro::TcpFrameReader reader(MinMessage, MaxMessage);
    Cut got;
    for (size_t at = 0; at < stream.size(); at += chunk) {
        size_t n = std::min(chunk, stream.size() - at);
        bool ok = reader.Feed(stream.subspan(at, n), [&](std::vector<uint8_t>&& m) {
            if (!IsWriterBuffer(m.size())) std::abort();
            got.messages.push_back(std::move(m));
        });
        if (!ok) got.failed = true;
    }
    Cut expected = Reference(stream);
    if (got.failed != expected.failed || got.messages != expected.messages) std::abort();
    return 0;
}

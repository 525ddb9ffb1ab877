#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace oudiro {

// The TCP wire form of one message: a 4-byte big-endian length n, then the n bytes.
struct TcpFrame {
    static constexpr size_t HeaderSize = 4;

    static void WriteHeader(uint8_t* out, uint32_t length) {
        out[0] = static_cast<uint8_t>(length >> 24);
        out[1] = static_cast<uint8_t>(length >> 16);
        out[2] = static_cast<uint8_t>(length >> 8);
        out[3] = static_cast<uint8_t>(length);
    }

    // A whole writer buffer's length: smallest doubled k times, at most largest.
    static bool IsWriterBufferLength(size_t length, size_t smallest, size_t largest) {
        if (length < smallest || length > largest || smallest == 0) return false;
        size_t size = smallest;
        while (size < length) size *= 2;
        return size == length;
    }
};

// Cuts a received byte stream into messages. The length field comes from outside: a length that is
// not a whole writer buffer (64, 128, ... 16384) is refused before anything is allocated, and the
// reader then stays failed (the connection is to be closed; nothing after a bad length can be trusted).
//
//   TcpFrameReader reader(64, 16384);
//   if (!reader.Feed(bytes, [&](std::vector<uint8_t>&& message) { ... })) close();
class TcpFrameReader {
public:
    TcpFrameReader(size_t minMessageSize, size_t maxMessageSize)
        : minMessageSize(minMessageSize), maxMessageSize(maxMessageSize) {}

    // Calls onMessage(std::vector<uint8_t>&&) for every message completed by these bytes, in order.
    // False once a bad length has been seen; bytes after it are ignored.
    template <class OnMessage>
    bool Feed(std::span<const uint8_t> bytes, OnMessage&& onMessage) {
        size_t i = 0;
        while (!failed && i < bytes.size()) {
            if (headerFill < TcpFrame::HeaderSize) {
                header[headerFill++] = bytes[i++];
                if (headerFill < TcpFrame::HeaderSize) continue;
                uint32_t length = (uint32_t{header[0]} << 24) | (uint32_t{header[1]} << 16) |
                                  (uint32_t{header[2]} << 8) | uint32_t{header[3]};
                if (!TcpFrame::IsWriterBufferLength(length, minMessageSize, maxMessageSize)) {
                    failed = true;
                    badLength = length;
                    break;
                }
                body.resize(length);
                bodyFill = 0;
                continue;
            }
            size_t take = std::min(body.size() - bodyFill, bytes.size() - i);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), take,
                        body.begin() + static_cast<std::ptrdiff_t>(bodyFill));
            bodyFill += take;
            i += take;
            if (bodyFill == body.size()) {
                headerFill = 0;
                std::vector<uint8_t> message = std::move(body);
                body = {};
                onMessage(std::move(message));
            }
        }
        return !failed;
    }

    bool Failed() const { return failed; }
    // The refused length, once Failed.
    uint32_t BadLength() const { return badLength; }
    // True between messages (no partial header or body held).
    bool AtBoundary() const { return headerFill == 0; }

private:
    size_t minMessageSize;
    size_t maxMessageSize;
    std::array<uint8_t, TcpFrame::HeaderSize> header{};
    size_t headerFill = 0;
    std::vector<uint8_t> body;
    size_t bodyFill = 0;
    bool failed = false;
    uint32_t badLength = 0;
};

}  // namespace oudiro

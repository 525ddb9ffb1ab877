#pragma once

// Helpers of the loopback tests: bounded waiting on real time, a raw asio peer, a log recorder.

#include <gtest/gtest.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/LogRecorder.h"
#include "../support/TestTransportKeys.h"

namespace oudiro::nettest {

using Bytes = std::vector<uint8_t>;

// Calls step until done() holds or the time runs out; the transports' threads need real time.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    step();
    return done();
}

using testsupport::LogRecorder;

// A message as a conforming peer sends it over TCP: a whole writer buffer (64 bytes doubled k times),
// starting with the given bytes.
inline Bytes Message(const Bytes& start, size_t size = 64) {
    Bytes out(size, 0);
    std::copy(start.begin(), start.end(), out.begin());
    return out;
}

inline Bytes Frame(const Bytes& payload) {
    auto n = static_cast<uint32_t>(payload.size());
    Bytes out{static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
              static_cast<uint8_t>(n)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A plain blocking socket on the test's side of a connection, with reads bounded in time.
class RawSocket {
public:
    RawSocket() : socket(io) {}
    // from: the local address to connect from (any loopback address, 127.0.0.1 unless given).
    explicit RawSocket(int port, const char* from = nullptr) : RawSocket() { Connect(port, from); }

    void Connect(int port, const char* from = nullptr) {
        if (from) {
            socket.open(asio::ip::tcp::v4());
            socket.bind({asio::ip::make_address(from), 0});
        }
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)});
        socket.set_option(asio::ip::tcp::no_delay(true));
    }
    asio::ip::tcp::socket& Socket() { return socket; }
    asio::io_context& Io() { return io; }

    void Write(const Bytes& bytes) { asio::write(socket, asio::buffer(bytes)); }

    // Reads exactly n bytes, or fewer when the time runs out or the other end closes.
    Bytes Read(size_t n, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        Bytes out;
        socket.non_blocking(true);
        auto end = std::chrono::steady_clock::now() + limit;
        uint8_t buffer[4096];
        while (out.size() < n && std::chrono::steady_clock::now() < end) {
            asio::error_code ec;
            size_t got = socket.read_some(asio::buffer(buffer, std::min(sizeof buffer, n - out.size())), ec);
            if (ec == asio::error::would_block) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (ec) {
                closed = true;
                break;
            }
            out.insert(out.end(), buffer, buffer + got);
        }
        return out;
    }

    // True once the other end has closed (waits at most the limit).
    bool WaitClosed(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!closed && std::chrono::steady_clock::now() < end)
            Read(1 << 20, std::chrono::milliseconds(10));
        return closed;
    }

private:
    asio::io_context io;
    asio::ip::tcp::socket socket;
    bool closed = false;
};

// A listening socket on the test's side, for checking what a client transport puts on the wire.
class RawListener {
public:
    RawListener() : acceptor(io, {asio::ip::make_address("127.0.0.1"), 0}) {}
    int Port() const { return acceptor.local_endpoint().port(); }
    // Blocks until the client has connected.
    void Accept(RawSocket& into) {
        into.Socket() = acceptor.accept(into.Io());
        into.Socket().set_option(asio::ip::tcp::no_delay(true));
    }

private:
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
};

// A port nobody listens on (bound and closed again at once).
inline int UnusedTcpPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

}  // namespace oudiro::nettest

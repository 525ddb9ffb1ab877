#pragma once

// Port numbers on 127.0.0.1 for tests and measurements that start servers of their own.

#include <asio.hpp>

namespace oudiro::testsupport {

// A port number free now for both TCP and UDP (the game server listens with both on one number).
inline int FreePort() {
    asio::io_context io;
    const auto loopback = asio::ip::make_address("127.0.0.1");
    for (int attempt = 0; attempt < 50; ++attempt) {
        asio::ip::tcp::acceptor a(io, {loopback, 0});
        const auto port = a.local_endpoint().port();
        asio::ip::udp::socket u(io);
        asio::error_code error;
        u.open(asio::ip::udp::v4(), error);
        if (!error) u.bind({loopback, port}, error);
        if (!error) return port;
    }
    return 0;
}

// A TCP port on 127.0.0.1 kept from other programs until Release(), for a server a test starts
// later on a number it gave out first: bound but not listening, it refuses connections meanwhile.
class ReservedPort {
public:
    ReservedPort() : socket_(io_) {
        socket_.open(asio::ip::tcp::v4());
        socket_.bind({asio::ip::make_address("127.0.0.1"), 0});
    }
    int Port() const { return socket_.local_endpoint().port(); }
    void Release() { socket_.close(); }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
};

}  // namespace oudiro::testsupport

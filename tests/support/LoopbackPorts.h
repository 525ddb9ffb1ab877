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

}  // namespace oudiro::testsupport

// A whole TCP connection against outside bytes: a real server on loopback, polled by its dispatcher
// on engine frames, gets the input as the byte stream of one connection (length prefixes, frames and
// signals, all as the fuzzer writes them) with a few scopes registered. Each input is a connection of
// its own that the server must end, and forget, within a bounded time; the server must stay usable.
//
// The first byte picks the server: bit 0 clear, a plain one (the development switch) that reads the
// rest as the connection's bytes; bit 0 set, a TLS one, which gets the rest as its handshake (bit 1
// clear: a plain or broken client) or, bit 1 set, inside TLS after a real client's handshake.

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/support/TestKeyFolder.h"
#include "../MessagingFuzzSupport.h"
#include "encoding/SignalExtensions.h"
#include "engine/HeadlessSession.h"
#include "messaging/ServerScope.h"
#include "messaging/TransportSecurity.h"
#include "messaging/tcp/TcpNetworkServer.h"

namespace oudiro {
namespace {

using fuzzsupport::FuzzPeer;
using fuzzsupport::IToClient;
using fuzzsupport::Record;

class ServerFuzzScope final : public ServerScope<FuzzPeer, IToClient>, public IToClient {
public:
    IToClient& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(ServerFuzzScope)
    static void BindReceivers(ReceiverBinder<ServerFuzzScope>& r) {
        r.ReceiveSignal<&ServerFuzzScope::Play>("Play");
        r.ReceiveSignal<&ServerFuzzScope::Move>("Move");
        r.AnswerPromise<&ServerFuzzScope::Stats>("Stats");
    }
    void Play(int32_t seat, std::vector<Record> records, DateTime when) {
        ReplyToPeer();
        Send("Cards", std::vector<int16_t>{static_cast<int16_t>(seat)}, records.empty(), when);
    }
    // Moves the sender between the two scopes, or drops it, as a match host would.
    void Move(uint8_t how) {
        if (how % 3 == 0 && other)
            HandoverPeer(SenderPeer, *other);
        else if (how % 3 == 1)
            SenderPeer->DisconnectWithMessage(how);
        else
            RemovePeer(SenderPeer, true);
    }
    Record Stats() { return {7, {"a"}}; }
    ServerFuzzScope* other = nullptr;
};

struct World {
    TcpNetworkServer<FuzzPeer> server;
    std::shared_ptr<ServerFuzzScope> lobby, match;
    int port = 0;

    explicit World(std::shared_ptr<TcpTlsContext> tls) {
        TransportSecurity& security = TransportSecurity::Current();
        security.plainOnLoopback = !tls;
        security.serverTls = std::move(tls);
        lobby = server.RegisterScope<ServerFuzzScope>(0);
        match = server.RegisterScope<ServerFuzzScope>(2);
        lobby->other = match.get();
        match->other = lobby.get();
        server.StartListening(0);
        security.plainOnLoopback = false;
        port = server.LocalPort();
        if (port == 0) std::abort();
    }
};

}  // namespace
}  // namespace oudiro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    using Clock = std::chrono::steady_clock;
    HeadlessSession& session = fuzzsupport::QuietSession();
    static test::TestKeyFolder folder;
    static const test::TestCertificate certificate = folder.MakeCertificate("server");
    static World plain(nullptr);
    static World secured(TcpTlsContext::ForServer(certificate.certificateFile, certificate.keyFile, nullptr));
    static asio::io_context io;
    static asio::ssl::context clientTls = [] {
        asio::ssl::context context(asio::ssl::context::tls_client);
        context.load_verify_file(certificate.certificateFile);
        context.set_verify_mode(asio::ssl::verify_peer);
        return context;
    }();
    if (size < 1) return 0;
    const bool tls = data[0] & 1, inside = tls && (data[0] & 2);
    World& world = tls ? secured : plain;
    ++data;
    --size;

    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(world.port)});
    socket.set_option(asio::ip::tcp::no_delay(true));
    asio::ssl::stream<asio::ip::tcp::socket&> stream(socket, clientTls);
    size_t written = 0;
    if (inside) {
        // The server's own thread answers the handshake and takes an input of the fuzzer's size
        // without waiting for a poll, so both are done before the frames begin.
        asio::error_code ec;
        stream.handshake(asio::ssl::stream_base::client, ec);
        if (ec) std::abort();
        asio::write(stream, asio::buffer(data, size), ec);
        written = size;
    }
    socket.non_blocking(true);
    auto readSome = [&](asio::mutable_buffer bytes, asio::error_code& ec) {
        return inside ? stream.read_some(bytes, ec) : socket.read_some(bytes, ec);
    };

    // Writes what the server takes, reads what it sends, and steps frames until it has closed the
    // connection and forgotten the peer; the write side is shut once the input is written.
    const auto end = Clock::now() + std::chrono::seconds(5);
    bool shut = false, closed = false;
    uint8_t buffer[4096];
    while (Clock::now() < end) {
        asio::error_code ec;
        if (written < size) {
            written += socket.write_some(asio::buffer(data + written, size - written), ec);
            if (ec && ec != asio::error::would_block) written = size;
        } else if (!shut) {
            socket.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
            shut = true;
        }
        while (!closed) {
            readSome(asio::buffer(buffer), ec);
            if (ec == asio::error::would_block) break;
            if (ec) closed = true;
        }
        session.engine.StepFrames(1);
        if (closed && world.server.PeerCount() == 0) break;
    }
    if (!closed || world.server.PeerCount() != 0) std::abort();  // the connection outlived its bytes
    return 0;
}

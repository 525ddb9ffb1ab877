// The reliable-UDP handshake against outside packets, over ENet on loopback, from both ends.
//
// Input: a mode byte, then packets as [length byte][bytes]. Mode bit 0 clear: a raw ENet end connects
// to a real server (polled by its dispatcher on engine frames), sends the first packet as its Hello,
// waits for the Welcome or the refusal, then sends the rest as messages. Bit 0 set: a real client
// connects to a raw ENet end, which answers its Hello with the packets. Each side must end every
// connection within a bounded time; the client may report a connection only after an exact Welcome.
//
// Bit 1 set: the encrypted handshake (the server holds a key pair, the client pins its public key).
// With bit 2 also set the raw end does its part of the handshake properly (a real SecureHello, or a
// real SecureWelcome to the client's) and sends the packets sealed, so the input reaches the messages
// behind the seal; without it the packets stand in for the handshake and the sealed messages.

#include <enet/enet.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../MessagingFuzzSupport.h"
#include "engine/HeadlessSession.h"
#include "messaging/ServerScope.h"
#include "messaging/TransportSecurity.h"
#include "messaging/udp/UdpNetworkServer.h"
#include "messaging/udp/UdpTransportManager.h"
#include "messaging/udp/UdpWire.h"

namespace oudiro {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* Key = "fuzz-key";

using fuzzsupport::FuzzPeer;
using fuzzsupport::IToClient;

class ServerFuzzScope final : public ServerScope<FuzzPeer, IToClient>, public IToClient {
public:
    IToClient& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(ServerFuzzScope)
    static void BindReceivers(ReceiverBinder<ServerFuzzScope>& r) {
        r.ReceiveSignal<&ServerFuzzScope::Say>("Say");
    }
    void Say(std::string text) {
        ReplyToPeer();
        Send("Heard", text);
    }
};

std::vector<std::span<const uint8_t>> Packets(const uint8_t* data, size_t size) {
    std::vector<std::span<const uint8_t>> packets;
    for (size_t at = 0; at < size && packets.size() < 32;) {
        size_t n = std::min<size_t>(data[at], size - at - 1);
        packets.emplace_back(data + at + 1, n);
        at += 1 + n;
    }
    return packets;
}

void Send(ENetPeer* peer, std::span<const uint8_t> bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, UdpWire::DataChannel, packet) < 0) enet_packet_destroy(packet);
}

ENetHost* RawHost(const ENetAddress* address) {
    ENetHost* host = enet_host_create(address, 1, UdpWire::ChannelCount, 0, 0);
    if (!host) std::abort();
    host->checksum = enet_crc32;  // as the transport's own hosts
    return host;
}

// Services the raw host once; true once its peer is gone. `welcome` tells an answer that lets the
// raw end in.
bool ServiceRaw(ENetHost* host, bool& welcomed,
                const std::function<bool(std::span<const uint8_t>)>& welcome = UdpWire::IsWelcome) {
    ENetEvent event;
    bool gone = false;
    while (enet_host_service(host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            welcomed |= welcome({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            gone = true;
        }
    }
    return gone;
}

// A plain server (the development switch) or an encrypted one with a key pair of its own.
struct ServerWorld {
    UdpNetworkServer<FuzzPeer> server{Key};
    std::shared_ptr<ServerFuzzScope> scope;
    UdpKeyPair keys = UdpKeyPair::Generate();
    int port = 0;

    explicit ServerWorld(bool encrypted) {
        scope = server.RegisterScope<ServerFuzzScope>(0);
        TransportSecurity& security = TransportSecurity::Current();
        security.plainOnLoopback = !encrypted;
        security.serverUdpKeys = keys;
        server.StartListening(0);
        security.plainOnLoopback = false;
        port = server.LocalPort();
        if (port == 0) std::abort();
    }
};

std::vector<uint8_t> Sealed(std::optional<UdpSecureChannel>& channel, std::span<const uint8_t> packet) {
    if (!channel || !channel->IsReady()) return {packet.begin(), packet.end()};
    std::vector<uint8_t> out;
    channel->Seal(packet, out);
    return out;
}

void AgainstTheServer(Engine& engine, ServerWorld& world, std::vector<std::span<const uint8_t>> packets,
                      bool proper) {
    ENetHost* host = RawHost(nullptr);
    std::optional<UdpSecureChannel> channel;
    std::vector<uint8_t> hello;
    if (proper) {
        channel = UdpSecureChannel::ForClient(world.keys.publicKey);
        hello = channel->Hello(Key);
    } else if (!packets.empty()) {
        hello.assign(packets[0].begin(), packets[0].end());
    }
    const size_t rest = proper ? 0 : 1;
    auto welcome = [&](std::span<const uint8_t> answer) {
        return channel ? channel->ReadWelcome(answer) : UdpWire::IsWelcome(answer);
    };
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(world.port);
    ENetPeer* peer = enet_host_connect(host, &address, UdpWire::ChannelCount, 0);

    const auto end = Clock::now() + std::chrono::seconds(5);
    bool welcomed = false, gone = false, connected = false;
    ENetEvent event;
    while (!connected && Clock::now() < end) {
        if (enet_host_service(host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
        engine.StepFrames(1);
    }
    if (!connected) std::abort();
    if (proper || !packets.empty()) Send(peer, hello);
    // The answer to the Hello: a Welcome, or the end of the connection.
    const auto answerBy = Clock::now() + std::chrono::milliseconds(200);
    while (!welcomed && !gone && Clock::now() < answerBy) {
        gone = ServiceRaw(host, welcomed, welcome);
        engine.StepFrames(1);
    }
    // A proper Hello is always let in.
    if (proper && !welcomed) std::abort();
    if (!gone) {
        for (size_t i = rest; i < packets.size(); ++i) Send(peer, Sealed(channel, packets[i]));
        enet_peer_disconnect_later(peer, 0);
    }
    while (!gone && Clock::now() < end) {
        gone = ServiceRaw(host, welcomed, welcome);
        engine.StepFrames(1);
    }
    while (world.server.PeerCount() != 0 && Clock::now() < end) engine.StepFrames(1);
    if (!gone || world.server.PeerCount() != 0) std::abort();
    enet_host_destroy(host);
}

struct ClientListener : IUdpTransportListener {
    bool connected = false, disconnected = false;
    void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>&) override { connected = true; }
    void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>&, UdpDisconnectReason) override {
        disconnected = true;
    }
    void OnNetworkError(std::string_view, std::string_view) override {}
    void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>&, std::vector<uint8_t>&) override {}
    void OnNetworkReceiveUnconnected(std::string_view, std::vector<uint8_t>&,
                                     UdpUnconnectedMessageType) override {}
    void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}
    void OnConnectionRequest(UdpConnectionRequest& request) override { request.Reject(); }
};

void AgainstTheClient(std::vector<std::span<const uint8_t>> packets, bool encrypted, bool proper) {
    static const UdpKeyPair keys = UdpKeyPair::Generate();
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* host = RawHost(&address);
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);

    ClientListener listener;
    UdpTransportManager client(listener);
    client.SetUpdateTime(1);
    if (!client.Start(0)) std::abort();
    client.Connect("127.0.0.1", bound.port, Key,
                   encrypted ? std::optional<X25519Key>(keys.publicKey) : std::optional<X25519Key>());
    std::optional<UdpSecureChannel> channel;

    const auto end = Clock::now() + std::chrono::seconds(5);
    ENetPeer* peer = nullptr;
    bool hello = false;
    ENetEvent event;
    while (!hello && !listener.disconnected && Clock::now() < end) {
        if (enet_host_service(host, &event, 1) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) peer = event.peer;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                std::span<const uint8_t> bytes{event.packet->data, event.packet->dataLength};
                if (encrypted) {
                    std::string key;
                    channel = UdpSecureChannel::ForServer(keys, bytes, &key);
                    hello = channel && key == Key;
                } else {
                    hello = UdpWire::ReadHello(bytes) == Key;
                }
                enet_packet_destroy(event.packet);
            }
        }
        client.Poll();
    }
    if (!hello) std::abort();
    if (proper) Send(peer, channel->Welcome());
    for (auto packet : packets)
        Send(peer, proper ? Sealed(channel, packet) : std::vector<uint8_t>(packet.begin(), packet.end()));
    enet_host_flush(host);
    // Long enough for the packets to arrive; then the raw end closes and the client must see the end.
    const auto closeAt = Clock::now() + std::chrono::milliseconds(20);
    bool welcomed = false;
    while (!listener.disconnected && Clock::now() < closeAt) {
        ServiceRaw(host, welcomed);
        client.Poll();
    }
    if (!listener.disconnected) enet_peer_disconnect(peer, 0);
    while (!listener.disconnected && Clock::now() < end) {
        ServiceRaw(host, welcomed);
        client.Poll();
    }
    if (!listener.disconnected) std::abort();
    // Encrypted, only the raw end's real Welcome lets the client in: no input forges one.
    bool exactWelcome = encrypted ? proper : !packets.empty() && UdpWire::IsWelcome(packets[0]);
    if (listener.connected && !exactWelcome) std::abort();
    client.Stop();
    enet_host_destroy(host);
}

}  // namespace
}  // namespace oudiro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    HeadlessSession& session = fuzzsupport::QuietSession();
    static ServerWorld plain(false);
    static ServerWorld encrypted(true);
    if (size < 1) return 0;
    auto packets = Packets(data + 1, size - 1);
    const bool secure = data[0] & 2, proper = secure && (data[0] & 4);
    if (data[0] & 1)
        AgainstTheClient(std::move(packets), secure, proper);
    else
        AgainstTheServer(session.engine, secure ? encrypted : plain, std::move(packets), proper);
    return 0;
}

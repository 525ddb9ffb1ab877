#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oudiro {

// The wire form of the reliable UDP transport on top of ENet, in one place.
//
// Everything travels reliable and ordered on ENet channel 0. ENet's own connect carries only 32 bits,
// so a handshake of ours follows it before either side reports the connection up:
//   client -> server   Hello:   'H', key length (1 byte), the key's bytes
//   server -> client   Welcome: 'W'
// The server reports the request to its owner, who accepts (Welcome) or rejects (ENet disconnect
// with DisconnectCode::Rejected). After the handshake every packet is exactly the bytes of one message.
// Because the Welcome travels on the data channel, no message can overtake it.
//
// An encrypted connection (the server holds a key pair, the client pins its public key) has a
// SecureHello ('E') and a SecureWelcome ('V') in their place (UdpSecureChannel), and every packet
// after them is one message sealed: an 8-byte counter, the sealed bytes and their tag. ENet's CRC32
// checksum is on for every datagram, so a damaged one is dropped and sent again by ENet itself.
//
// The seal sits on ENet's packets, in our send and receive paths, not around ENet's socket: ENet has
// no hook on the sending side (its compressor must make a datagram smaller, its intercept sees only
// what arrives), and a layer around the socket would add a hand-over and a loopback socket per peer
// to every datagram's path. ENet's reliable channel already drops repeated datagrams and orders
// them, so one seal per message is enough; a packet that passes the checksum but not the seal (made
// by someone on the path) is dropped and counted, and the counter's window lets the connection go on.
// ENet's own control traffic (connect, acknowledgements, pings, disconnect) carries no secret and is
// not sealed: someone on the path can end a connection, as they could by dropping its datagrams.
struct UdpWire {
    static constexpr uint8_t DataChannel = 0;
    static constexpr size_t ChannelCount = 1;
    static constexpr uint8_t HelloTag = 'H';
    static constexpr uint8_t WelcomeTag = 'W';
    static constexpr uint8_t SecureHelloTag = 'E';
    static constexpr uint8_t SecureWelcomeTag = 'V';
    static constexpr size_t MaxKeyLength = 255;
    // The largest message, as over TCP.
    static constexpr size_t MaxMessageSize = 16384;
    // Out-of-order data ENet may hold for one peer, in largest messages.
    static constexpr size_t MaxWaitingMessages = 64;
    // What one queued message costs besides its bytes (the event, its allocations and its queue slot),
    // counted against a peer's receive limit so that small messages cannot hide their cost.
    static constexpr size_t QueuedEventOverhead = 128;

    // The 32-bit data of an ENet disconnect, telling the other end why.
    enum class DisconnectCode : uint32_t { None = 0, Closed = 1, Rejected = 2, Overloaded = 3 };

    static std::vector<uint8_t> Hello(const std::string& key) {
        std::vector<uint8_t> out;
        out.reserve(2 + key.size());
        out.push_back(HelloTag);
        out.push_back(static_cast<uint8_t>(key.size()));
        out.insert(out.end(), key.begin(), key.end());
        return out;
    }

    // The key of a Hello; nothing when the bytes are not one.
    static std::optional<std::string> ReadHello(std::span<const uint8_t> packet) {
        if (packet.size() < 2 || packet[0] != HelloTag) return std::nullopt;
        size_t length = packet[1];
        if (packet.size() != 2 + length) return std::nullopt;
        return std::string(packet.begin() + 2, packet.end());
    }

    static bool IsWelcome(std::span<const uint8_t> packet) {
        return packet.size() == 1 && packet[0] == WelcomeTag;
    }
};

}  // namespace oudiro

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oudiro {

// An X25519 key of the UDP transport's handshake (libsodium's key exchange).
using X25519Key = std::array<uint8_t, 32>;

// The server's long-lived key pair. The public half is pinned by every client; the secret half
// stays on the server (an owner-only file).
struct UdpKeyPair {
    X25519Key publicKey{};
    X25519Key secretKey{};

    static UdpKeyPair Generate();
    // The pair of a secret key (the public half is derived from it).
    static UdpKeyPair FromSecret(const X25519Key& secret);
};

// 64 hex digits, and back; nothing for text that is not one key.
std::string UdpKeyToHex(const X25519Key& key);
std::optional<X25519Key> UdpKeyFromHex(std::string_view text);

// The encrypted handshake and the sealing of every message of one connection.
//
// Handshake (the wire form is in UdpWire):
//   client -> server  SecureHello:   'E', client's fresh public key c, nonce, seal(connection key)
//   server -> client  SecureWelcome: 'V', server's fresh public key e, nonce, seal(nothing)
// The Hello is sealed with the keys of c and the server's pinned key S, so only a client that knows
// S makes a Hello the server can open; only the holder of S's secret makes a Welcome that opens.
// The session keys mix both exchanges (c with S, c with e): fresh for every connection, even when a
// Hello is replayed, and unknown to whoever later learns S's secret alone.
//
// Messages: an 8-byte counter, then the message sealed (XChaCha20-Poly1305) with the counter as its
// nonce, one counter per direction. A message that does not open, or whose counter was seen or is
// older than the window, is dropped.
class UdpSecureChannel {
public:
    static constexpr size_t CounterSize = 8;
    static constexpr size_t TagSize = 16;
    static constexpr size_t Overhead = CounterSize + TagSize;
    // How far behind the newest counter a message may still arrive.
    static constexpr uint64_t ReplayWindow = 64;

    enum class OpenResult { Opened, Forged, Replayed };

    // Client: a new handshake with the server's pinned key; Hello() is what to send first.
    static UdpSecureChannel ForClient(const X25519Key& serverPublicKey);
    std::vector<uint8_t> Hello(const std::string& connectionKey);
    // Client: the channel is ready when the Welcome opens.
    bool ReadWelcome(std::span<const uint8_t> packet);

    // Server: the connection key of a Hello that opens with the server's pair; the Welcome to answer
    // it with is then ready (Welcome()). Nothing for a Hello made without the server's public key.
    static std::optional<UdpSecureChannel> ForServer(const UdpKeyPair& server, std::span<const uint8_t> hello,
                                                     std::string* connectionKey);
    std::vector<uint8_t> Welcome() const { return welcome; }

    ~UdpSecureChannel();
    UdpSecureChannel(const UdpSecureChannel&) = default;
    UdpSecureChannel& operator=(const UdpSecureChannel&) = default;

    bool IsReady() const { return ready; }
    // Appends the sealed form of the message to out.
    void Seal(std::span<const uint8_t> message, std::vector<uint8_t>& out);
    // The message of a sealed packet into out (replacing its content).
    OpenResult Open(std::span<const uint8_t> packet, std::vector<uint8_t>& out);

private:
    UdpSecureChannel() = default;
    void Derive(const uint8_t (&staticRx)[32], const uint8_t (&staticTx)[32], const uint8_t (&freshRx)[32],
                const uint8_t (&freshTx)[32]);

    bool ready = false;
    // Client handshake: its fresh pair and the keys of the exchange with the server's pinned key.
    X25519Key clientPublic{}, clientSecret{};
    uint8_t helloRx[32]{}, helloTx[32]{};
    std::vector<uint8_t> welcome;  // server
    uint8_t rxKey[32]{}, txKey[32]{};
    uint64_t sendCounter = 0;
    uint64_t highestReceived = 0;  // the newest counter opened + 1 (0 while none)
    uint64_t seenWindow = 0;       // bit i: counter highestReceived - 1 - i was opened
};

}  // namespace oudiro

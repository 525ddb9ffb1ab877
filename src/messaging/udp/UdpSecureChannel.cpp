/*
 * Runs the handshake of one encrypted connection over libsodium, then seals and opens its
 * messages. The client side goes from ForClient through Hello to ReadWelcome, while the server
 * does its whole part in ForServer, which also leaves the Welcome ready to send. Both sides end in
 * Derive, which fills rxKey and txKey and marks the channel ready. From then on Seal and Open
 * share nothing but the channel: one advances the send counter, the other the replay window.
 */
#include "messaging/udp/UdpSecureChannel.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

#include "messaging/udp/UdpWire.h"

namespace oudiro {

namespace {

constexpr size_t NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
static_assert(NonceSize == 24);
// Key copies below use a literal 32, and the nonce offset 33 is 1 + 32, so other sizes must stop
// the build.
static_assert(crypto_kx_PUBLICKEYBYTES == 32 && crypto_kx_SESSIONKEYBYTES == 32);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == UdpSecureChannel::TagSize);

// Hello: tag, client key, nonce, then the sealed connection key (its length byte and its bytes).
constexpr size_t HelloHeader = 1 + 32 + NonceSize;
// Welcome: tag, server's fresh key, nonce, then the tag of an empty seal.
constexpr size_t WelcomeHeader = 1 + 32 + NonceSize;
// 1 + 32 + 24 + 16 = 73 bytes; ReadWelcome accepts no other length.
constexpr size_t WelcomeSize = WelcomeHeader + UdpSecureChannel::TagSize;

void InitializeSodium() {
    // sodium_init returns 1 when it has already run, so repeated calls are fine and only a
    // negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised.");
}

void CounterNonce(uint64_t counter, unsigned char (&nonce)[NonceSize]) {
    std::memset(nonce, 0, sizeof nonce);
    // Little-endian, the same order as the counter on the wire: counter 258 gives bytes 2, 1, then
    // zeros.
    for (size_t i = 0; i < 8; ++i) nonce[i] = static_cast<unsigned char>(counter >> (8 * i));
}

}  // namespace

UdpKeyPair UdpKeyPair::Generate() {
    InitializeSodium();
    UdpKeyPair pair;
    crypto_kx_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

UdpKeyPair UdpKeyPair::FromSecret(const X25519Key& secret) {
    InitializeSodium();
    UdpKeyPair pair;
    pair.secretKey = secret;
    crypto_scalarmult_base(pair.publicKey.data(), secret.data());
    return pair;
}

std::string UdpKeyToHex(const X25519Key& key) {
    // 64 digits and the terminating null that sodium_bin2hex writes.
    char text[65];
    sodium_bin2hex(text, sizeof text, key.data(), key.size());
    return text;
}

std::optional<X25519Key> UdpKeyFromHex(std::string_view text) {
    // Trailing line ends and spaces are cut first, so a key read from a text file with a final
    // newline still counts as 64 digits.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.size() != 64) return std::nullopt;
    X25519Key key{};
    size_t length = 0;
    // With no end pointer given, sodium_hex2bin fails on any character that is not a hex digit
    // instead of stopping there.
    if (sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, nullptr) != 0 ||
        length != key.size())
        return std::nullopt;
    return key;
}

UdpSecureChannel::~UdpSecureChannel() {
    // sodium_memzero is used because a plain memset before the object dies could be optimised
    // away.
    sodium_memzero(clientSecret.data(), clientSecret.size());
    sodium_memzero(helloRx, sizeof helloRx);
    sodium_memzero(helloTx, sizeof helloTx);
    sodium_memzero(rxKey, sizeof rxKey);
    sodium_memzero(txKey, sizeof txKey);
}

UdpSecureChannel UdpSecureChannel::ForClient(const X25519Key& serverPublicKey) {
    InitializeSodium();
    UdpSecureChannel channel;
    crypto_kx_keypair(channel.clientPublic.data(), channel.clientSecret.data());
    // Fails for a public key the key exchange cannot accept; without this check the channel would
    // go on with no usable Hello keys.
    if (crypto_kx_client_session_keys(channel.helloRx, channel.helloTx, channel.clientPublic.data(),
                                      channel.clientSecret.data(), serverPublicKey.data()) != 0)
        throw std::invalid_argument("The server's UDP public key is not usable.");
    return channel;
}

std::vector<uint8_t> UdpSecureChannel::Hello(const std::string& connectionKey) {
    // The length travels in a single byte, so a longer key could not be described.
    if (connectionKey.size() > UdpWire::MaxKeyLength)
        throw std::invalid_argument("The connection key is too long.");
    std::vector<uint8_t> plain;
    plain.push_back(static_cast<uint8_t>(connectionKey.size()));
    plain.insert(plain.end(), connectionKey.begin(), connectionKey.end());
    std::vector<uint8_t> out(HelloHeader + plain.size() + TagSize);
    out[0] = UdpWire::SecureHelloTag;
    std::memcpy(&out[1], clientPublic.data(), 32);
    // The nonce is random, not counted, because each call to Hello seals with the same helloTx.
    randombytes_buf(&out[33], NonceSize);
    unsigned long long written = 0;
    // The header is passed as associated data: changing its tag, client key or nonce makes the
    // seal fail. A 17-character key gives 57 + 18 + 16 = 91 bytes.
    crypto_aead_xchacha20poly1305_ietf_encrypt(&out[HelloHeader], &written, plain.data(), plain.size(),
                                               out.data(), HelloHeader, nullptr, &out[33], helloTx);
    sodium_memzero(plain.data(), plain.size());
    return out;
}

bool UdpSecureChannel::ReadWelcome(std::span<const uint8_t> packet) {
    if (ready || packet.size() != WelcomeSize || packet[0] != UdpWire::SecureWelcomeTag) return false;
    // The seal covers the Welcome's header and this client's key: it answers this Hello only.
    std::vector<uint8_t> associated(packet.begin(), packet.begin() + WelcomeHeader);
    // The client key is not in the Welcome itself; ForServer appends it in the same order, or the
    // tag would not match.
    associated.insert(associated.end(), clientPublic.begin(), clientPublic.end());
    // A packet that fails here leaves the channel unchanged, so a genuine Welcome can still be
    // read afterwards.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(nullptr, nullptr, nullptr, &packet[WelcomeHeader], TagSize,
                                                   associated.data(), associated.size(), &packet[33],
                                                   helloRx) != 0)
        return false;
    uint8_t freshRx[32], freshTx[32];
    if (crypto_kx_client_session_keys(freshRx, freshTx, clientPublic.data(), clientSecret.data(),
                                      &packet[1]) != 0)
        return false;
    // Must come before the wipes below, which destroy its inputs; the handshake secrets are not
    // needed once the channel is ready.
    Derive(helloRx, helloTx, freshRx, freshTx);
    sodium_memzero(freshRx, sizeof freshRx);
    sodium_memzero(freshTx, sizeof freshTx);
    sodium_memzero(clientSecret.data(), clientSecret.size());
    sodium_memzero(helloRx, sizeof helloRx);
    sodium_memzero(helloTx, sizeof helloTx);
    return true;
}

std::optional<UdpSecureChannel> UdpSecureChannel::ForServer(const UdpKeyPair& server,
                                                            std::span<const uint8_t> hello,
                                                            std::string* connectionKey) {
    InitializeSodium();
    // The shortest Hello has a sealed length byte and an empty key: 57 + 1 + 16 = 74 bytes. The
    // check also keeps the size subtraction below from wrapping.
    if (hello.size() < HelloHeader + 1 + TagSize || hello[0] != UdpWire::SecureHelloTag) return std::nullopt;
    const uint8_t* clientKey = &hello[1];
    uint8_t staticRx[32], staticTx[32];
    if (crypto_kx_server_session_keys(staticRx, staticTx, server.publicKey.data(), server.secretKey.data(),
                                      clientKey) != 0)
        return std::nullopt;
    std::vector<uint8_t> plain(hello.size() - HelloHeader - TagSize);
    // After decryption the length byte must match exactly: 18 plain bytes need a first byte of 17.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), nullptr, nullptr, &hello[HelloHeader],
                                                   hello.size() - HelloHeader, hello.data(), HelloHeader,
                                                   &hello[33], staticRx) != 0 ||
        plain.empty() || plain[0] != plain.size() - 1)
        return std::nullopt;
    // The key is only handed out, not judged; comparing it with the expected one is left to the
    // caller, who may pass null to ignore it.
    if (connectionKey) connectionKey->assign(plain.begin() + 1, plain.end());
    sodium_memzero(plain.data(), plain.size());

    UdpSecureChannel channel;
    X25519Key freshPublic{}, freshSecret{};
    crypto_kx_keypair(freshPublic.data(), freshSecret.data());
    uint8_t freshRx[32], freshTx[32];
    if (crypto_kx_server_session_keys(freshRx, freshTx, freshPublic.data(), freshSecret.data(), clientKey) !=
        0)
        return std::nullopt;
    channel.welcome.resize(WelcomeSize);
    channel.welcome[0] = UdpWire::SecureWelcomeTag;
    std::memcpy(&channel.welcome[1], freshPublic.data(), 32);
    randombytes_buf(&channel.welcome[33], NonceSize);
    std::vector<uint8_t> associated(channel.welcome.begin(), channel.welcome.begin() + WelcomeHeader);
    associated.insert(associated.end(), clientKey, clientKey + 32);
    // An empty message yields just the 16-byte tag, which proves that the sender could compute
    // staticTx.
    crypto_aead_xchacha20poly1305_ietf_encrypt(&channel.welcome[WelcomeHeader], nullptr, nullptr, 0,
                                               associated.data(), associated.size(), nullptr,
                                               &channel.welcome[33], staticTx);
    channel.Derive(staticRx, staticTx, freshRx, freshTx);
    sodium_memzero(freshSecret.data(), freshSecret.size());
    sodium_memzero(freshRx, sizeof freshRx);
    sodium_memzero(freshTx, sizeof freshTx);
    sodium_memzero(staticRx, sizeof staticRx);
    sodium_memzero(staticTx, sizeof staticTx);
    return channel;
}

// One side's rx keys equal the other's tx keys, so hashing static before fresh on both sides gives
// matching session keys for each direction.
void UdpSecureChannel::Derive(const uint8_t (&staticRx)[32], const uint8_t (&staticTx)[32],
                              const uint8_t (&freshRx)[32], const uint8_t (&freshTx)[32]) {
    uint8_t both[64];
    std::memcpy(both, staticRx, 32);
    std::memcpy(both + 32, freshRx, 32);
    crypto_generichash(rxKey, sizeof rxKey, both, sizeof both, nullptr, 0);
    std::memcpy(both, staticTx, 32);
    std::memcpy(both + 32, freshTx, 32);
    crypto_generichash(txKey, sizeof txKey, both, sizeof both, nullptr, 0);
    sodium_memzero(both, sizeof both);
    ready = true;
}

// Needs a ready channel, since Derive sets txKey. The message must not point into out, as the
// resize may move its storage.
void UdpSecureChannel::Seal(std::span<const uint8_t> message, std::vector<uint8_t>& out) {
    // Advanced on every call, so no nonce repeats under this txKey.
    const uint64_t counter = sendCounter++;
    const size_t start = out.size();
    out.resize(start + Overhead + message.size());
    for (size_t i = 0; i < CounterSize; ++i) out[start + i] = static_cast<uint8_t>(counter >> (8 * i));
    unsigned char nonce[NonceSize];
    CounterNonce(counter, nonce);
    crypto_aead_xchacha20poly1305_ietf_encrypt(&out[start + CounterSize], nullptr, message.data(),
                                               message.size(), nullptr, 0, nullptr, nonce, txKey);
}

UdpSecureChannel::OpenResult UdpSecureChannel::Open(std::span<const uint8_t> packet,
                                                    std::vector<uint8_t>& out) {
    if (!ready || packet.size() < Overhead) return OpenResult::Forged;
    uint64_t counter = 0;
    for (size_t i = 0; i < CounterSize; ++i) counter |= static_cast<uint64_t>(packet[i]) << (8 * i);
    // The highest counter is refused because counter + 1 would wrap to 0 and reset
    // highestReceived.
    if (counter == UINT64_MAX) return OpenResult::Forged;
    if (counter < highestReceived) {
        // With highestReceived 10, counter 7 gives 10 - 1 - 7 = 2, so bit 2 tells whether it was
        // opened. Replays are turned away before the cost of decryption, with out untouched.
        const uint64_t behind = highestReceived - 1 - counter;
        if (behind >= ReplayWindow || (seenWindow >> behind) & 1) return OpenResult::Replayed;
    }
    unsigned char nonce[NonceSize];
    CounterNonce(counter, nonce);
    out.resize(packet.size() - Overhead);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(out.data(), nullptr, nullptr, &packet[CounterSize],
                                                   packet.size() - CounterSize, nullptr, 0, nonce,
                                                   rxKey) != 0) {
        out.clear();
        return OpenResult::Forged;
    }
    // Only an opened message moves the window, so a forged counter cannot push real ones out of it.
    if (counter >= highestReceived) {
        // With highestReceived 10 and counter 12 the shift is 3: counter 9 moves from bit 0 to bit
        // 3 and 12 takes bit 0. Shifting a 64-bit value by 64 or more is undefined, hence the
        // separate case.
        const uint64_t shift = counter + 1 - highestReceived;
        seenWindow = shift >= 64 ? 0 : seenWindow << shift;
        seenWindow |= 1;
        highestReceived = counter + 1;
    } else {
        // A late message within the window only sets its own bit; highestReceived stays.
        seenWindow |= uint64_t{1} << (highestReceived - 1 - counter);
    }
    return OpenResult::Opened;
}

}  // namespace oudiro

/*
 * Encrypts text under a password with DES in CBC mode and turns it back. The output is Base64 of a
 * random vector followed by the cipher blocks. The vector is both the salt of the key derivation
 * and the CBC starting value, so decryption needs only the text and the password. Both directions
 * build their key through MakeKey, and a change to the iteration count, vector size or layout
 * makes earlier texts unreadable.
 */
#include "appservices/DESEncryption.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {

using Vector = std::array<uint8_t, DESEncryption::VectorSize>;

// The key schedule of the 8-byte key derived from the password and this text's vector. A weak DES
// key is refused rather than used.
bool MakeKey(std::string_view password, const Vector& vector, des_ctx& ctx) {
    std::array<uint8_t, DES_KEY_SIZE> key{};
    pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const uint8_t*>(password.data()),
                     DESEncryption::Iterations, vector.size(), vector.data(), key.size(), key.data());
    // des_set_key fills the schedule and returns 1 for a usable key, 0 for a weak one.
    const bool strong = des_set_key(&ctx, key.data()) == 1;
    key.fill(0);
    return strong;
}

// nettle's CBC mode calls the block cipher through this exact signature.
void EncryptBlocks(const void* ctx, std::size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, std::size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

Vector RandomVector() {
    std::random_device device;
    Vector vector{};
    for (std::size_t i = 0; i < vector.size(); i += 4) {
        const uint32_t bits = device();
        // Each 32-bit draw gives four bytes, lowest first; the second bound stops the writing if
        // the size is not a multiple of four.
        for (std::size_t b = 0; b < 4 && i + b < vector.size(); ++b)
            vector[i + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    return vector;
}

std::string ToBase64(const std::vector<uint8_t>& bytes) {
    // The raw length counts the '=' padding but no terminator, so 16 bytes give exactly 24
    // characters.
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), bytes.data());
    return text;
}

std::vector<uint8_t> FromBase64(std::string_view text) {
    // This is an upper bound, 18 bytes for 24 characters, so the buffer is cut to the decoded
    // length afterwards.
    std::vector<uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t length = bytes.size();
    if (!base64_decode_update(&ctx, &length, bytes.data(), text.size(), text.data()) ||
        !base64_decode_final(&ctx))
        throw std::invalid_argument("The input is not a valid Base-64 string.");
    bytes.resize(length);
    return bytes;
}

}  // namespace

std::string DESEncryption::Encrypt(std::string_view plainText, std::string_view password) {
    Vector vector;
    des_ctx ctx;
    // As the vector is the salt, drawing it again gives another key from the same password.
    do {
        vector = RandomVector();
    } while (!MakeKey(password, vector, ctx));  // a weak key is as likely as 1 in 2^52: draw again

    // Padding is 1 to 8 bytes, each holding the count: 5 bytes of text get three 3s, and 8 bytes
    // get a whole block of 8s. Decryption can therefore always read the count from the last byte.
    const std::size_t padding = DES_BLOCK_SIZE - plainText.size() % DES_BLOCK_SIZE;
    std::vector<uint8_t> padded(plainText.begin(), plainText.end());
    padded.insert(padded.end(), padding, static_cast<uint8_t>(padding));

    std::vector<uint8_t> out(vector.size() + padded.size());
    std::copy(vector.begin(), vector.end(), out.begin());
    Vector chain = vector;  // cbc_encrypt advances the vector it is given
    cbc_encrypt(&ctx, EncryptBlocks, DES_BLOCK_SIZE, chain.data(), padded.size(), out.data() + vector.size(),
                padded.data());
    std::fill(padded.begin(), padded.end(), uint8_t{0});
    return ToBase64(out);
}

bool DESEncryption::TryDecrypt(std::string_view cipherText, std::string_view password,
                               std::string& plainText) {
    // Cleared up front so that every false return leaves the result empty.
    plainText.clear();
    if (cipherText.empty() || password.empty()) return false;
    try {
        const std::vector<uint8_t> bytes = FromBase64(cipherText);
        // A text shorter than the vector leaves its missing bytes zero.
        Vector vector{};
        const std::size_t vectorBytes = std::min(bytes.size(), vector.size());
        std::copy_n(bytes.begin(), vectorBytes, vector.begin());
        const std::size_t length = bytes.size() - vectorBytes;
        // Encrypt writes at least one block, so zero length is refused too; this also covers texts
        // no longer than the vector and keeps plain.back() valid below.
        if (length == 0 || length % DES_BLOCK_SIZE != 0)
            throw std::invalid_argument("The input data is not a complete block.");

        des_ctx ctx;
        if (!MakeKey(password, vector, ctx))
            throw std::invalid_argument("Specified key is a known weak key for 'DES'.");
        std::vector<uint8_t> plain(length);
        cbc_decrypt(&ctx, DecryptBlocks, DES_BLOCK_SIZE, vector.data(), length, plain.data(),
                    bytes.data() + vectorBytes);

        const uint8_t padding = plain.back();
        bool padded = padding >= 1 && padding <= DES_BLOCK_SIZE;
        // The count is at most 8 and the length at least 8, so the index cannot run below zero.
        for (std::size_t i = 0; padded && i < padding; ++i) padded = plain[length - 1 - i] == padding;
        if (!padded) {
            std::fill(plain.begin(), plain.end(), uint8_t{0});
            throw std::invalid_argument("Padding is invalid and cannot be removed.");
        }
        std::size_t start = 0;
        const std::size_t end = length - padding;
        // A leading UTF-8 byte order mark is dropped from the result. Testing `end` rather than
        // `length` keeps padding bytes from being taken for part of it.
        if (end >= 3 && plain[0] == 0xEF && plain[1] == 0xBB && plain[2] == 0xBF) start = 3;
        plainText.assign(reinterpret_cast<const char*>(plain.data()) + start, end - start);
        std::fill(plain.begin(), plain.end(), uint8_t{0});
        return true;
    } catch (const std::exception& e) {
        // Bad Base64, incomplete blocks, a weak key and bad padding all end here as a logged
        // warning and false; empty arguments return earlier without a log entry.
        EngineLog::Warning(e.what());
        plainText.clear();
        return false;
    }
}

}  // namespace oudiro

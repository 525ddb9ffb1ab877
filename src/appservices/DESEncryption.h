#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace oudiro {

// The text cipher of the preferences file: DES in CBC mode with PKCS#7 padding under a key made
// by PBKDF2-HMAC-SHA1 from a password, salted with a fresh 8-byte vector. The result is Base64
// (standard alphabet, padded, one line) of the vector followed by the ciphertext, so each text
// carries what its own key is derived from and no key material is stored.
//
//   std::string stored = DESEncryption::Encrypt(json, deviceId);
//   std::string back;
//   if (DESEncryption::TryDecrypt(stored, deviceId, back)) { ... }
class DESEncryption {
public:
    static constexpr int32_t Iterations = 1000;
    static constexpr std::size_t VectorSize = 8;

    static std::string Encrypt(std::string_view plainText, std::string_view password);
    // False when the text cannot be read back with this password (empty input, bad Base64, bad
    // padding, wrong key); then plainText is empty. Failures other than empty input are logged as
    // a warning with the failure's own message, which never holds the text or the password.
    static bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText);
};

}  // namespace oudiro

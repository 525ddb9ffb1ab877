#pragma once

#include <string>
#include <string_view>

namespace oudiro::localbackend {

// Secrets of the service: random account tokens kept only as digests, passwords kept with a slow
// salted hash, and constant-time comparison of configured secrets.
class BackendSecurity {
public:
    // Initialises libsodium once; false when the library cannot start.
    static bool Initialise();

    // A fresh account token: 20 random bytes as 40 lower-case hexadecimal digits.
    static std::string NewToken();
    // The digest under which a token is stored and looked up (hexadecimal BLAKE2b).
    static std::string TokenDigest(std::string_view token);

    // crypto_pwhash_str of the password; empty when hashing failed (out of memory).
    static std::string HashPassword(std::string_view password);
    static bool VerifyPassword(const std::string& stored, std::string_view password);

    // Whether two secrets are equal, in time that does not depend on where they differ.
    static bool SameSecret(std::string_view a, std::string_view b);
};

}  // namespace oudiro::localbackend

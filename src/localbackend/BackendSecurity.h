#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Failed log-ins counted per account and per address over a fixed window; past either limit the
// next tries are refused (429) before any password is hashed, until the window has passed.
//
//   if (!throttle.Allowed(name, address, now)) return 429;
//   ok ? throttle.Succeeded(name) : throttle.Failed(name, address, now);
class LogInThrottle {
public:
    struct Limits {
        int perAccount = 10;
        int perAddress = 100;
        int64_t windowMs = 15 * 60 * 1000;
    };
    explicit LogInThrottle(Limits limits) : limits(limits) {}

    bool Allowed(std::string_view account, std::string_view address, int64_t now);
    void Failed(std::string_view account, std::string_view address, int64_t now);
    // A right password clears the account's count (the address keeps its own).
    void Succeeded(std::string_view account);

private:
    struct Count {
        int64_t since = 0;
        int failures = 0;
    };
    static constexpr size_t MaxEntries = 100000;
    int Failures(const std::string& key, int64_t now) const;
    void Purge(int64_t now);

    Limits limits;
    std::mutex mutex;
    std::unordered_map<std::string, Count> counts;
};

}  // namespace oudiro::localbackend

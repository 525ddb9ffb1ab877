/*
 * Turns libsodium primitives into hexadecimal tokens, digests and password hashes, and keeps an
 * in-memory count of failed log-ins. Allowed, Failed and Succeeded each take the mutex and then
 * work on one table that holds both account and address keys; Failures and Purge take no lock
 * themselves and rely on the caller holding it. The time comes in as a parameter in milliseconds,
 * so the window logic reads no clock.
 */
#include "localbackend/BackendSecurity.h"

#include <sodium.h>

#include <array>
#include <cctype>

namespace oudiro::localbackend {

namespace {

// High nibble first: the byte 0x3f becomes "3f", and n bytes give 2 * n digits.
std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

}  // namespace

bool BackendSecurity::Initialise() {
    // sodium_init returns 1 when the library is already set up, so a repeated call also counts as
    // success.
    return sodium_init() >= 0;
}

std::string BackendSecurity::NewToken() {
    std::array<unsigned char, 20> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return Hex(bytes.data(), bytes.size());
}

std::string BackendSecurity::TokenDigest(std::string_view token) {
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return Hex(out.data(), out.size());
}

std::string BackendSecurity::HashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    // The string written to out carries the salt and the cost settings along with the hash, so
    // VerifyPassword needs nothing else stored.
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};
    }
    return out;
}

bool BackendSecurity::VerifyPassword(const std::string& stored, std::string_view password) {
    // HashPassword returns an empty string on failure; such a stored value matches no password.
    if (stored.empty()) return false;
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

bool BackendSecurity::SameSecret(std::string_view a, std::string_view b) {
    // Digests first, so the comparison has a fixed length whatever the inputs.
    std::array<unsigned char, crypto_generichash_BYTES> da{}, db{};
    crypto_generichash(da.data(), da.size(), reinterpret_cast<const unsigned char*>(a.data()), a.size(),
                       nullptr, 0);
    crypto_generichash(db.data(), db.size(), reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                       nullptr, 0);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

namespace {

std::string AccountKey(std::string_view account) {
    // User names are unique without regard to case, so "Layla" and "layla" share one count.
    std::string key = "account:";
    for (char c : account) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return key;
}

std::string AddressKey(std::string_view address) {
    return "address:" + std::string(address);
}

}  // namespace

int LogInThrottle::Failures(const std::string& key, int64_t now) const {
    auto it = counts.find(key);
    // With a window of 900000 ms, a count begun at 0 still holds at 899999 and reads as zero from
    // 900000 on.
    if (it == counts.end() || now - it->second.since >= limits.windowMs) return 0;
    return it->second.failures;
}

void LogInThrottle::Purge(int64_t now) {
    for (auto it = counts.begin(); it != counts.end();) {
        it = now - it->second.since >= limits.windowMs ? counts.erase(it) : std::next(it);
    }
}

bool LogInThrottle::Allowed(std::string_view account, std::string_view address, int64_t now) {
    std::lock_guard lock(mutex);
    // With a limit of 10, the tenth failure brings the count to 10, and 10 < 10 refuses the
    // eleventh try.
    return Failures(AccountKey(account), now) < limits.perAccount &&
           Failures(AddressKey(address), now) < limits.perAddress;
}

void LogInThrottle::Failed(std::string_view account, std::string_view address, int64_t now) {
    std::lock_guard lock(mutex);
    if (counts.size() >= MaxEntries) Purge(now);
    for (const std::string& key : {AccountKey(account), AddressKey(address)}) {
        auto it = counts.find(key);
        if (it == counts.end()) {
            // Full of live counts: the table stays bounded; new keys wait for old ones to expire.
            if (counts.size() >= MaxEntries) continue;
            it = counts.emplace(key, Count{now, 0}).first;
        }
        // The window starts at the first failure and later ones do not move it; an expired entry
        // restarts here at zero before the increment.
        if (now - it->second.since >= limits.windowMs) it->second = Count{now, 0};
        ++it->second.failures;
    }
}

void LogInThrottle::Succeeded(std::string_view account) {
    std::lock_guard lock(mutex);
    counts.erase(AccountKey(account));
}

}  // namespace oudiro::localbackend

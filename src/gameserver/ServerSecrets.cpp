/*
 * Reads the administrators' token from the environment or a file, and compares tokens by their
 * digests. ReadAdminToken passes what it finds through IsUsableToken, so an empty or placeholder
 * token is reported as an error instead of returned.
 */
#include "gameserver/ServerSecrets.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace oudiro {

bool ServerSecrets::IsUsableToken(std::string_view token) {
    return !token.empty() && token != PlaceholderToken;
}

bool ServerSecrets::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Fixed-size digests compared in constant time: neither where the texts differ nor how long the
    // secret is shows in the time taken.
    if (sodium_init() < 0) return false;
    // Hashing brings both inputs to the same length, which sodium_memcmp needs: it takes a single
    // size for both buffers.
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

std::optional<std::string> ServerSecrets::ReadAdminToken(std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string token;
    // A variable that is set but empty counts as unset, so the file is tried next; a filled one
    // wins over the file and is taken untrimmed.
    if (const char* value = std::getenv(TokenVariable); value && *value) {
        token = value;
    } else if (const char* path = std::getenv(TokenFileVariable); path && *path) {
        struct stat info {};
        if (stat(path, &info) != 0) return fail(std::string("cannot read the administrators' token file"));
        // Mode 0600 passes because 0600 & 077 is 0; 0640 leaves 040 and is refused.
        if (info.st_uid != getuid() || (info.st_mode & 077) != 0)
            return fail("the administrators' token file must be owned by this user and closed to others");
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        token = text.str();
        // Text files often end with a line break, which would otherwise become part of the token;
        // leading blanks and tabs stay.
        while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' '))
            token.pop_back();
    } else {
        return fail(std::string("no administrators' token: set ") + TokenVariable + " or " +
                    TokenFileVariable);
    }
    if (!IsUsableToken(token)) return fail("the administrators' token is empty or the placeholder");
    return token;
}

}  // namespace oudiro

#include "gameserver/ServerSecrets.h"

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
    std::size_t n = a.size() > b.size() ? a.size() : b.size();
    volatile unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff = diff | static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

std::optional<std::string> ServerSecrets::ReadAdminToken(std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string token;
    if (const char* value = std::getenv(TokenVariable); value && *value) {
        token = value;
    } else if (const char* path = std::getenv(TokenFileVariable); path && *path) {
        struct stat info {};
        if (stat(path, &info) != 0) return fail(std::string("cannot read the administrators' token file"));
        if (info.st_uid != getuid() || (info.st_mode & 077) != 0)
            return fail("the administrators' token file must be owned by this user and closed to others");
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        token = text.str();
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

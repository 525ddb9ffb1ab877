#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oudiro {

// The administrators' backend token of the game server. It is a secret: it comes from the
// environment ("OUDIRO_ADMIN_TOKEN") or from a file readable only by its owner (named by
// "OUDIRO_ADMIN_TOKEN_FILE"), never from the command line or the code; it is never logged.
class ServerSecrets {
public:
    static constexpr const char* TokenVariable = "OUDIRO_ADMIN_TOKEN";
    static constexpr const char* TokenFileVariable = "OUDIRO_ADMIN_TOKEN_FILE";
    // The text the launcher holds until it is given a token; never accepted.
    static constexpr const char* PlaceholderToken = "[Admin token]";

    // The token, or none with the reason in `error` (missing, unreadable, readable by others, empty
    // or the placeholder).
    static std::optional<std::string> ReadAdminToken(std::string* error);
    // Whether a token may be used: not empty and not the placeholder.
    static bool IsUsableToken(std::string_view token);
    // Equality that takes the same time wherever the texts differ.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace oudiro

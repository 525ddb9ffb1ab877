#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oudiro {

// The scheme, host and port of an absolute http or https URL, lower-cased, with the scheme's
// default port filled in. A URL with user information, an empty host or a bad port has none.
struct UrlOrigin {
    std::string scheme;
    std::string host;
    int port = 0;

    static std::optional<UrlOrigin> Parse(std::string_view url);
    static bool IsAbsolute(std::string_view url);
    friend bool operator==(const UrlOrigin&, const UrlOrigin&) = default;
};

}  // namespace oudiro

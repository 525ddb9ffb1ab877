#include "cloud/UrlOrigin.h"

#include <algorithm>
#include <cctype>

namespace oudiro {

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

bool UrlOrigin::IsAbsolute(std::string_view url) {
    // Eight characters are enough for the longer of the two prefixes, so a long URL is not copied
    // whole.
    std::string lower = Lower(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

std::optional<UrlOrigin> UrlOrigin::Parse(std::string_view url) {
    auto sep = url.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    UrlOrigin origin;
    origin.scheme = Lower(url.substr(0, sep));
    if (origin.scheme == "http") {
        origin.port = 80;
    } else if (origin.scheme == "https") {
        origin.port = 443;
    } else {
        return std::nullopt;
    }
    std::string_view rest = url.substr(sep + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // URL readers disagree on whether a backslash ends the host, so such a URL gets no origin
    // instead of a doubtful one.
    if (authority.find('@') != std::string_view::npos || authority.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host contains colons itself, so its port is looked for after the bracket:
    // "[::1]:8080" gives host "[::1]" and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty()) {
        // At most five digits reach std::stoi, so it cannot overflow; 70000 still gets through
        // here and is refused by the range check below.
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        origin.port = std::stoi(std::string(port));
        if (origin.port < 1 || origin.port > 65535) return std::nullopt;
    }
    origin.host = Lower(host);
    return origin;
}

}  // namespace oudiro

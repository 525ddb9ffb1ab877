#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace oudiro {

// A host name and port, also a JSON record {"ip": …, "port": …}.
class HostAddress {
public:
    std::string hostName;
    int32_t port = 0;

    HostAddress() = default;
    HostAddress(std::string hostName, int32_t port) : hostName(std::move(hostName)), port(port) {}

    // "host:port"
    std::string ToString() const { return hostName + ":" + std::to_string(port); }
    HostAddress Clone() const { return HostAddress(hostName, port); }

    friend bool operator==(const HostAddress&, const HostAddress&) = default;
};

void to_json(nlohmann::json& j, const HostAddress& address);
void from_json(const nlohmann::json& j, HostAddress& address);

}  // namespace oudiro

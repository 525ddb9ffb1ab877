/*
 * Converts a HostAddress to and from JSON; nlohmann::json finds these functions by
 * argument-dependent lookup, so they must stay in the namespace of HostAddress.
 */
#include "appservices/HostAddress.h"

#include <nlohmann/json.hpp>

namespace oudiro {

void to_json(nlohmann::json& j, const HostAddress& address) {
    j = nlohmann::json{{"ip", address.hostName}, {"port", address.port}};
}

// Missing keys keep the record's defaults.
void from_json(const nlohmann::json& j, HostAddress& address) {
    // A null leaves the field as it is, like a missing key.
    if (auto it = j.find("ip"); it != j.end() && !it->is_null()) address.hostName = it->get<std::string>();
    if (auto it = j.find("port"); it != j.end() && !it->is_null()) address.port = it->get<int32_t>();
}

}  // namespace oudiro

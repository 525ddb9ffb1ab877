#pragma once

#include <nlohmann/json.hpp>

#include "runtime/OrderedMap.h"

namespace oudiro {

// JSON form: an array of [key, value] pairs in order; a repeated key throws std::invalid_argument.
template <class K, class V, class H, class E, std::size_t N>
void to_json(nlohmann::json& j, const OrderedMap<K, V, H, E, N>& map) {
    j = nlohmann::json::array();
    for (const auto& [k, v] : map) j.push_back(nlohmann::json::array({k, v}));
}

template <class K, class V, class H, class E, std::size_t N>
void from_json(const nlohmann::json& j, OrderedMap<K, V, H, E, N>& map) {
    map.clear();
    for (const auto& pair : j) map.Add(pair.at(0).template get<K>(), pair.at(1).template get<V>());
}

}  // namespace oudiro

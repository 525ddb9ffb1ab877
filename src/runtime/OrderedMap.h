#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/InlineList.h"

namespace oudiro {

// A map that keeps its keys in insertion order, for every map whose order is part of a format or
// a wire order. Iteration yields std::pair<K, V> in that order (do not change a key through an
// iterator). Lookups are hashed once the map is large; erase is linear in the size. With
// InlineKeys, that many entries of plain pairs live inside the map, without an allocation.
//
//   OrderedMap<std::string, int> m;
//   m.insert("b", 2); m.insert("a", 1);   // iterates b, a
//   m.ValueAt(1) == 1;
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>,
          std::size_t InlineKeys = 0>
class OrderedMap {
    using Entries = std::conditional_t<InlineKeys == 0, std::vector<std::pair<K, V>>,
                                       InlineList<std::pair<K, V>, InlineKeys>>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) Add(item.first, item.second);
    }
    OrderedMap(const OrderedMap&) = default;
    OrderedMap(OrderedMap&&) = default;
    OrderedMap& operator=(OrderedMap&&) = default;
    // A small map copies its entries alone: its index stays empty on both sides.
    OrderedMap& operator=(const OrderedMap& other) {
        if (this == &other) return *this;
        entries = other.entries;
        if (!other.index.empty())
            index = other.index;
        else if (!index.empty())
            index.clear();
        return *this;
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    // Room for n keys, so that a map filled key by key does not move its entries.
    void reserve(std::size_t n) { entries.reserve(n); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    bool contains(const K& key) const { return Locate(key) != npos; }
    iterator find(const K& key) {
        const std::size_t at = Locate(key);
        return at == npos ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(at);
    }
    const_iterator find(const K& key) const {
        const std::size_t at = Locate(key);
        return at == npos ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(at);
    }
    // Position of the key in the order, or none.
    std::optional<std::size_t> IndexOf(const K& key) const {
        const std::size_t at = Locate(key);
        if (at == npos) return std::nullopt;
        return at;
    }

    // Throws std::out_of_range for a missing key.
    V& at(const K& key) { return entries[IndexAt(key)].second; }
    const V& at(const K& key) const { return entries[IndexAt(key)].second; }
    // Appends a default value for a missing key.
    V& operator[](const K& key) {
        const std::size_t at = Locate(key);
        if (at != npos) return entries[at].second;
        Append(key, V{});
        return entries.back().second;
    }
    V* TryGet(const K& key) {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const V* TryGet(const K& key) const {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    // Appends a new key; false (and no change) when the key is present.
    bool insert(const K& key, V value) {
        if (contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }
    // Appends a new key or replaces the value of a present one in place.
    void insert_or_assign(const K& key, V value) {
        if (auto* v = TryGet(key)) {
            *v = std::move(value);
        } else {
            Append(key, std::move(value));
        }
    }
    // Appends a new key; a present key throws std::invalid_argument.
    void Add(const K& key, V value) {
        if (!insert(key, std::move(value)))
            throw std::invalid_argument("An item with the same key has already been added.");
    }
    bool erase(const K& key) {
        const std::size_t at = Locate(key);
        if (at == npos) return false;
        if (!index.empty()) {
            index.erase(entries[at].first);
            for (auto& [k, i] : index) {
                if (i > at) --i;
            }
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    void clear() {
        entries.clear();
        // Clearing an empty index would still wipe its buckets.
        if (!index.empty()) index.clear();
    }

    // By position in the order; throws std::out_of_range outside it.
    const K& KeyAt(std::size_t position) const { return entries.at(position).first; }
    V& ValueAt(std::size_t position) { return entries.at(position).second; }
    const V& ValueAt(std::size_t position) const { return entries.at(position).second; }
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const auto& e : entries) keys.push_back(e.first);
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(entries.size());
        for (const auto& e : entries) values.push_back(e.second);
        return values;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries == b.entries; }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Most maps hold a handful of keys (a score record, a trick's seats): up to this size a scan of
    // the entries beats hashing and costs no node per key. Larger maps build the hashed index.
    static constexpr std::size_t linearLimit = 16;

    std::size_t Locate(const K& key) const {
        if (!index.empty()) {
            auto it = index.find(key);
            return it == index.end() ? npos : it->second;
        }
        const KeyEqual equal{};
        const auto first = entries.begin();
        const auto last = entries.end();
        for (auto it = first; it != last; ++it)
            if (equal(it->first, key)) return static_cast<std::size_t>(it - first);
        return npos;
    }
    std::size_t IndexAt(const K& key) const {
        const std::size_t at = Locate(key);
        if (at == npos) throw std::out_of_range("The given key was not present in the map.");
        return at;
    }
    void Append(const K& key, V value) {
        entries.emplace_back(key, std::move(value));
        if (!index.empty() || entries.size() > linearLimit) IndexLast();
    }
    // Apart from Append, which most maps call without ever reaching the hashed index.
    [[gnu::noinline]] void IndexLast() {
        if (!index.empty()) {
            index.emplace(entries.back().first, entries.size() - 1);
            return;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
    }

    Entries entries;
    // Empty while the map is small; then every lookup scans `entries`.
    std::unordered_map<K, std::size_t, Hash, KeyEqual> index;
};

// The JSON form lives in runtime/OrderedMapJson.h, so the rules do not pull all of nlohmann-json in
// with the map; converting without that header fails to link rather than choosing another form.
template <class K, class V, class H, class E, std::size_t N>
void to_json(nlohmann::json& j, const OrderedMap<K, V, H, E, N>& map);
template <class K, class V, class H, class E, std::size_t N>
void from_json(const nlohmann::json& j, OrderedMap<K, V, H, E, N>& map);

}  // namespace oudiro

#pragma once

#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FieldCodec.h"

namespace oudiro {

// A map that can be stored: a live map for lookups, mirrored in a key array and a value array
// that are what a template stores. Entries enumerate in the order their keys were first entered.
// The arrays are rebuilt lazily after a change; right after loading they are the loaded ones
// (which may hold a key twice: the later pair wins in the map).
template <class K, class V>
class SerializedDictionary {
public:
    SerializedDictionary() = default;
    virtual ~SerializedDictionary() = default;

    // Throws std::out_of_range for a missing key.
    const V& operator[](const K& key) const { return entries.at(IndexOf(key)).second; }
    void Set(const K& key, V value) {
        Put(key, std::move(value));
        isDirty = true;
    }
    // The current value array at a position (no rebuild first); std::out_of_range outside it.
    const V& AtPosition(std::size_t i) const {
        if (!values || i >= values->size()) throw std::out_of_range("Index was out of range.");
        return (*values)[i];
    }
    // Replaces only the value array's element; the map keeps its value.
    void SetAtPosition(std::size_t i, V value) {
        if (!values || i >= values->size()) throw std::out_of_range("Index was out of range.");
        (*values)[i] = std::move(value);
    }

    std::size_t Count() const { return entries.size(); }
    const std::vector<std::pair<K, V>>& Entries() const { return entries; }
    const std::vector<K>& Keys() {
        if (!keys || isDirty) Build();
        return *keys;
    }
    const std::vector<V>& Values() {
        if (!values || isDirty) Build();
        return *values;
    }
    bool TryGetValue(const K& key, V& out) const {
        auto it = index.find(key);
        if (it == index.end()) return false;
        out = entries[it->second].second;
        return true;
    }
    bool ContainsKey(const K& key) const { return index.contains(key); }
    // Throws std::invalid_argument for a key already present, changing nothing.
    void Add(const K& key, V value) {
        if (index.contains(key))
            throw std::invalid_argument("An item with the same key has already been added.");
        Put(key, std::move(value));
        isDirty = true;
    }
    bool Remove(const K& key) {
        isDirty = true;
        auto it = index.find(key);
        if (it == index.end()) return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        Reindex();
        return true;
    }
    // Both keys hold the existing key's value afterwards.
    void OverrideKey(const K& existingKey, const K& newKey) {
        V v = (*this)[existingKey];
        Set(newKey, std::move(v));
    }
    void OverrideKeyAndValue(const K& existingKey, const K& newKey, V newValue) {
        OverrideKey(existingKey, newKey);
        Set(newKey, std::move(newValue));
    }

    void OnBeforeStore() {
        if (!keys || keys->size() != entries.size()) keys.emplace(entries.size());
        if (!values || values->size() != entries.size()) values.emplace(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            (*keys)[i] = entries[i].first;
            (*values)[i] = entries[i].second;
        }
    }
    // The map from the stored arrays; a value array shorter than the keys stops at the first
    // key without a value (std::out_of_range), keeping what was entered before.
    void OnAfterLoad() {
        entries.clear();
        index.clear();
        if (!keys) return;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            if (!values || i >= values->size()) throw std::out_of_range("Index was out of range.");
            Put((*keys)[i], (*values)[i]);
        }
    }
    // The stored arrays, as a template reader hands them over.
    void SetStoredArrays(std::vector<K> k, std::vector<V> v) {
        keys = std::move(k);
        values = std::move(v);
        isDirty = false;
    }
    bool IsDirty() const { return isDirty; }

private:
    std::size_t IndexOf(const K& key) const {
        auto it = index.find(key);
        if (it == index.end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return it->second;
    }
    void Put(const K& key, V value) {
        if (auto it = index.find(key); it != index.end()) {
            entries[it->second].second = std::move(value);
            return;
        }
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
    }
    void Reindex() {
        index.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
    }
    void Build() {
        keys.emplace();
        values.emplace();
        for (const auto& [k, v] : entries) {
            keys->push_back(k);
            values->push_back(v);
        }
        isDirty = false;
    }

    std::vector<std::pair<K, V>> entries;
    std::unordered_map<K, std::size_t> index;
    std::optional<std::vector<K>> keys;
    std::optional<std::vector<V>> values;
    bool isDirty = false;
};

// Stored as {"keys": [...], "values": [...]}.
template <class K, class V>
struct FieldCodec<SerializedDictionary<K, V>> {
    static nlohmann::json Write(const SerializedDictionary<K, V>& d, WriteContext& w) {
        nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
        for (const auto& [k, v] : d.Entries()) {
            keys.push_back(FieldCodec<K>::Write(k, w));
            values.push_back(FieldCodec<V>::Write(v, w));
        }
        return {{"keys", keys}, {"values", values}};
    }
    static void Read(SerializedDictionary<K, V>& d, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.WrongType(j, "{\"keys\": [...], \"values\": [...]}");
            return;
        }
        ctx.CheckKeys(j, {"keys", "values"});
        std::vector<K> keys;
        std::vector<V> values;
        if (j.contains("keys")) {
            KeyScope k(ctx, ".keys");
            FieldCodec<std::vector<K>>::Read(keys, j["keys"], ctx);
        }
        if (j.contains("values")) {
            KeyScope k(ctx, ".values");
            FieldCodec<std::vector<V>>::Read(values, j["values"], ctx);
        }
        auto* dict = &d;
        auto shared =
            std::make_shared<std::pair<std::vector<K>, std::vector<V>>>(std::move(keys), std::move(values));
        // Values may be references: the map is filled once they are settled.
        ctx.fixups.push_back([dict, shared] {
            dict->SetStoredArrays(shared->first, shared->second);
            dict->OnAfterLoad();
        });
    }
};

}  // namespace oudiro

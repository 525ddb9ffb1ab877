#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "runtime/OrderedMap.h"

namespace oudiro {

// A stored dictionary that remembers the order its keys were added in and is read by position;
// the authored dictionaries of configuration assets use it. Its order is the OrderedMap's, so a
// dictionary loaded from its stored entries keeps their order.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class IterableDictionary : public OrderedMap<K, V, Hash, KeyEqual> {
public:
    using OrderedMap<K, V, Hash, KeyEqual>::OrderedMap;

    // The keys in order.
    std::vector<K> NewKeys() const { return this->Keys(); }
    std::size_t Count() const { return this->size(); }
    bool ContainsKey(const K& key) const { return this->contains(key); }
    bool TryGetValue(const K& key, V& value) const {
        if (const V* v = this->TryGet(key)) {
            value = *v;
            return true;
        }
        return false;
    }
    bool Remove(const K& key) { return this->erase(key); }
    void Clear() { this->clear(); }
    // The value of the first key; an empty dictionary throws std::out_of_range.
    const V& GetFirst() const {
        if (this->empty()) throw std::out_of_range("The dictionary is empty.");
        return this->ValueAt(0);
    }
};

}  // namespace oudiro

#pragma once

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace oudiro {

// A stored wrapper around one list; the computer players' card, suit and player lists derive
// from it.
template <class T>
class SerializableListBase {
public:
    std::vector<T> list;

    // Throws std::out_of_range outside the list.
    T& operator[](std::size_t position) { return list.at(position); }
    const T& operator[](std::size_t position) const { return list.at(position); }
    int Count() const { return static_cast<int>(list.size()); }
    void Add(T value) { list.push_back(std::move(value)); }
    // Removes the first equal item, if any.
    void Remove(const T& value) {
        auto it = std::find(list.begin(), list.end(), value);
        if (it != list.end()) list.erase(it);
    }
    bool Contains(const T& value) const { return std::find(list.begin(), list.end(), value) != list.end(); }
};

template <class T>
void to_json(nlohmann::json& j, const SerializableListBase<T>& l) {
    j = l.list;
}

template <class T>
void from_json(const nlohmann::json& j, SerializableListBase<T>& l) {
    l.list = j.get<std::vector<T>>();
}

}  // namespace oudiro

#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace oudiro {

// Hands out its items in turn, wrapping around.
template <class T>
class RoundRobinList {
public:
    void Add(T item) { items.push_back(std::move(item)); }

    // Removes the first equal item. Removing the one handed out last makes the next call return
    // the item that followed it.
    void Remove(const T& item) {
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return;
        const auto position = static_cast<std::int32_t>(it - items.begin());
        items.erase(it);
        if (position == lastItem) lastItem = position - 1;
    }

    // An empty list throws std::out_of_range.
    T GetNext() {
        if (items.empty()) throw std::out_of_range("RoundRobinList is empty");
        lastItem = static_cast<std::int32_t>((static_cast<std::int64_t>(lastItem) + 1) %
                                             static_cast<std::int64_t>(items.size()));
        return items[static_cast<std::size_t>(lastItem)];
    }

    // A copy of the items in order.
    std::vector<T> GetAll() const { return items; }

    std::vector<T> items;
    std::int32_t lastItem = -1;
};

}  // namespace oudiro

#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace oudiro {

class ListExtensions {
public:
    // Exchanges two elements; a position outside the list throws std::out_of_range.
    template <class T>
    static void Swap(std::vector<T>& list, int item1, int item2) {
        using std::swap;
        swap(list.at(static_cast<std::size_t>(item1)), list.at(static_cast<std::size_t>(item2)));
    }

    // Inserts keeping ascending order: appended when the last element is not greater; at the front
    // when the first is not smaller; otherwise where a binary search lands (before an equal element
    // it meets). The frame dispatcher's queue follows the same rule.
    template <class T, class Less = std::less<>>
    static void AddSorted(std::vector<T>& list, T item, Less less = {}) {
        if (list.empty() || !less(item, list.back())) {
            list.push_back(std::move(item));
            return;
        }
        if (!less(list.front(), item)) {
            list.insert(list.begin(), std::move(item));
            return;
        }
        const std::ptrdiff_t at = BinarySearch(list, item, less);
        list.insert(list.begin() + (at >= 0 ? at : ~at), std::move(item));
    }

    // Drops elements from the front until at most maxItems remain (the oldest go first).
    template <class T>
    static void RemoveExcessFromStart(std::vector<T>& items, int maxItems) {
        const std::size_t keep = maxItems < 0 ? 0 : static_cast<std::size_t>(maxItems);
        if (items.size() > keep)
            items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(items.size() - keep));
    }

    // The index of an element equal to item, or the complement of the index of the first greater
    // one. Which of several equal elements it finds follows the halving, as callers rely on.
    template <class T, class Less = std::less<>>
    static std::ptrdiff_t BinarySearch(const std::vector<T>& list, const T& item, Less less = {}) {
        std::ptrdiff_t lo = 0;
        std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(list.size()) - 1;
        while (lo <= hi) {
            const std::ptrdiff_t mid = lo + ((hi - lo) >> 1);
            const T& at = list[static_cast<std::size_t>(mid)];
            if (less(at, item)) {
                lo = mid + 1;
            } else if (less(item, at)) {
                hi = mid - 1;
            } else {
                return mid;
            }
        }
        return ~lo;
    }
};

}  // namespace oudiro

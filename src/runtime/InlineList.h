#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace oudiro {

// A list that keeps up to N elements inside itself and moves them all to the heap beyond that
// (keeping that room afterwards), for short lists made and copied many times a game: a copy or a
// new list of a few elements costs no allocation. Only for elements copied and dropped as plain
// bytes. The interface is the part of std::vector that such lists use; iterators are pointers.
//   InlineList<DeclarePair, 5> list{{Declares::NormalK, nullptr}};
//   list.emplace_back(Declares::NormalHQ, nullptr);  // still inside
template <class T, std::size_t N>
class InlineList {
    static_assert(N > 0);
    static_assert(std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    InlineList() = default;
    InlineList(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    template <std::input_iterator Iterator>
    InlineList(Iterator from, Iterator to) {
        assign(from, to);
    }
    InlineList(const InlineList& other) { *this = other; }
    InlineList(InlineList&& other) noexcept { *this = std::move(other); }
    InlineList& operator=(const InlineList& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    InlineList& operator=(InlineList&& other) noexcept {
        if (this == &other) return *this;
        if (other.heap) {
            heap = std::move(other.heap);
            first = heap.get();
            room = other.room;
            other.first = other.local;
            other.room = N;
        } else {
            heap.reset();
            first = local;
            room = N;
            std::copy(other.begin(), other.end(), local);
        }
        count = other.count;
        other.count = 0;
        return *this;
    }

    template <class Iterator>
    void assign(Iterator from, Iterator to) {
        count = 0;
        reserve(static_cast<std::size_t>(std::distance(from, to)));
        count = static_cast<std::size_t>(std::copy(from, to, first) - first);
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() { return first; }
    T* end() { return first + count; }
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
    T& operator[](std::size_t i) { return first[i]; }
    const T& operator[](std::size_t i) const { return first[i]; }
    T& at(std::size_t i) { return first[Checked(i)]; }
    const T& at(std::size_t i) const { return first[Checked(i)]; }
    T& front() { return first[0]; }
    const T& front() const { return first[0]; }
    T& back() { return first[count - 1]; }
    const T& back() const { return first[count - 1]; }

    void reserve(std::size_t n) {
        if (n > room) Grow(n);
    }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        T item(std::forward<Args>(args)...);  // before a move of the elements its arguments may name
        if (count == room) Grow(2 * room);
        first[count] = item;
        return first[count++];
    }
    void push_back(const T& item) { emplace_back(item); }
    T* erase(const T* position) {
        T* at = first + (position - first);
        std::copy(at + 1, end(), at);
        --count;
        return at;
    }
    void pop_back() { --count; }
    void clear() { count = 0; }

    friend bool operator==(const InlineList& a, const InlineList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Apart from the callers, which nearly always find room inside.
    [[gnu::noinline]] void Grow(std::size_t n) {
        auto bigger = std::make_unique<T[]>(n);
        std::copy(begin(), end(), bigger.get());
        heap = std::move(bigger);
        first = heap.get();
        room = n;
    }
    std::size_t Checked(std::size_t i) const {
        if (i >= count)
            throw std::out_of_range("InlineList: position " + std::to_string(i) + " out of range");
        return i;
    }

    T local[N];
    // `local` or `heap`.
    T* first = local;
    std::size_t count = 0;
    std::size_t room = N;
    std::unique_ptr<T[]> heap;
};

}  // namespace oudiro

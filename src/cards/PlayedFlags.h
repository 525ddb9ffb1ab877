#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oudiro {

// The number of set bits. std::popcount is a library call on the baseline instruction set the
// build targets, and a hand's count is asked on every turn.
constexpr int CountBits(uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555u);
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// The played flags of a dealt hand, one per card in hand order, used like the vector of bools it
// holds (and readable as one). The rules read and write a hand's flags several times a move, so
// the first 64 live in one word (FirstWord) and the count is kept apart: a flag there is one bit
// operation, where the vector's is an iterator's arithmetic. The vector is brought up to date with
// the word only when it is read as a vector.
//
//   PlayedFlags flags;
//   flags.assign(13, false);
//   flags[4] = true;   // flags.FirstWord() == 0b10000, flags.Count(false) == 12
class PlayedFlags {
public:
    static constexpr size_t WordBits = 64;

    // One flag, readable and writable in place as vector<bool>'s reference is.
    class reference {
    public:
        operator bool() const { return static_cast<const PlayedFlags&>(*flags)[at]; }
        reference& operator=(bool value) {
            flags->Set(at, value);
            return *this;
        }
        reference& operator=(const reference& other) { return *this = static_cast<bool>(other); }

    private:
        friend class PlayedFlags;
        reference(PlayedFlags& owner, size_t index) : flags(&owner), at(index) {}
        PlayedFlags* flags;
        size_t at;
    };

    // The flags as they are now; a later write is not seen through the reference until it is
    // asked for again.
    operator const std::vector<bool>&() const {
        if (wordAhead) Sync();
        return flags;
    }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    bool operator[](size_t i) const { return i < WordBits ? ((low >> i) & 1) != 0 : flags[i]; }
    reference operator[](size_t i) { return reference(*this, i); }

    void assign(size_t n, bool value) {
        flags.assign(n, value);
        count = n;
        wordAhead = false;
        const size_t inWord = std::min(n, WordBits);
        low = !value ? 0 : inWord == WordBits ? ~uint64_t{0} : (uint64_t{1} << inWord) - 1;
    }
    void push_back(bool value) {
        flags.push_back(value);
        ++count;
        if (value && count <= WordBits) low |= uint64_t{1} << (count - 1);
    }
    void clear() {
        flags.clear();
        count = 0;
        wordAhead = false;
        low = 0;
    }

    // Flags 0-63 as bits 0-63; the bits past size() are clear.
    uint64_t FirstWord() const { return low; }
    // How many flags hold `value`.
    size_t Count(bool value) const {
        size_t set = static_cast<size_t>(CountBits(low));
        if (count > WordBits)
            set += static_cast<size_t>(
                std::count(flags.begin() + static_cast<std::ptrdiff_t>(WordBits), flags.end(), true));
        return value ? set : count - set;
    }
    // Every flag is set (true for no flag): Count(false) == 0 without counting.
    bool AllSet() const {
        if (count > WordBits) return Count(false) == 0;
        return low == (count == WordBits ? ~uint64_t{0} : (uint64_t{1} << count) - 1);
    }

private:
    void Set(size_t i, bool value) {
        if (i >= WordBits) {
            flags[i] = value;
            return;
        }
        const uint64_t bit = uint64_t{1} << i;
        low = value ? low | bit : low & ~bit;
        wordAhead = true;
    }
    // Writes the word's flags into the vector.
    void Sync() const {
        const size_t inWord = std::min(count, WordBits);
        for (size_t i = 0; i < inWord; ++i) flags[i] = ((low >> i) & 1) != 0;
        wordAhead = false;
    }

    // Flags 0-63 may be behind `low` (wordAhead); the rest are only here.
    mutable std::vector<bool> flags;
    uint64_t low = 0;
    size_t count = 0;
    mutable bool wordAhead = false;
};

}  // namespace oudiro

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
// holds (and readable as one). The rules read a whole hand's flags several times a move, so the
// first 64 are also kept as one word (FirstWord); every write goes through here, keeping the two
// the same.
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
        operator bool() const { return flags->flags[at]; }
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

    operator const std::vector<bool>&() const { return flags; }

    size_t size() const { return flags.size(); }
    bool empty() const { return flags.empty(); }
    bool operator[](size_t i) const { return flags[i]; }
    reference operator[](size_t i) { return reference(*this, i); }

    void assign(size_t n, bool value) {
        flags.assign(n, value);
        const size_t inWord = std::min(n, WordBits);
        low = !value ? 0 : inWord == WordBits ? ~uint64_t{0} : (uint64_t{1} << inWord) - 1;
    }
    void push_back(bool value) {
        flags.push_back(value);
        if (value && flags.size() <= WordBits) low |= uint64_t{1} << (flags.size() - 1);
    }
    void clear() {
        flags.clear();
        low = 0;
    }

    // Flags 0-63 as bits 0-63; the bits past size() are clear.
    uint64_t FirstWord() const { return low; }
    // How many flags hold `value`.
    size_t Count(bool value) const {
        const size_t set = flags.size() <= WordBits
                               ? static_cast<size_t>(CountBits(low))
                               : static_cast<size_t>(std::count(flags.begin(), flags.end(), true));
        return value ? set : flags.size() - set;
    }

private:
    void Set(size_t i, bool value) {
        flags[i] = value;
        if (i >= WordBits) return;
        const uint64_t bit = uint64_t{1} << i;
        low = value ? low | bit : low & ~bit;
    }

    std::vector<bool> flags;
    uint64_t low = 0;
};

}  // namespace oudiro

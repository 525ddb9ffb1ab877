#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cards/CardBundle.h"

namespace oudiro {

// The cards a seat holds, used like the CardBundle it holds (and readable as one). The rules keep
// facts about a hand between questions, so every write goes through here and moves Stamp on:
// equal stamps mean the same hand with the same cards. Reading never hands out a writable card.
//
//   HeldCards hand(13);
//   hand.push_back(card);   // hand.Stamp() changes
//   hand[0] = other;        // so does this
class HeldCards {
public:
    using value_type = Card;
    using size_type = size_t;
    using const_iterator = CardBundle::const_iterator;
    using iterator = const_iterator;
    using const_reference = const Card&;

    // One card, writable in place as a vector's element is.
    class reference {
    public:
        operator const Card&() const { return hand->cards[at]; }
        reference& operator=(const Card& card) {
            hand->cards[at] = card;
            hand->stamp = NextStamp();
            return *this;
        }
        reference& operator=(const reference& other) { return *this = static_cast<const Card&>(other); }

    private:
        friend class HeldCards;
        reference(HeldCards& owner, size_t index) : hand(&owner), at(index) {}
        HeldCards* hand;
        size_t at;
    };

    explicit HeldCards(int expectedCount) : cards(expectedCount) {}
    HeldCards(const HeldCards& other) : cards(other.cards) {}
    HeldCards& operator=(const HeldCards& other) {
        cards = other.cards;
        stamp = NextStamp();
        return *this;
    }
    HeldCards& operator=(const std::vector<Card>& other) {
        cards.assign(other.begin(), other.end());
        stamp = NextStamp();
        return *this;
    }

    operator const CardBundle&() const { return cards; }

    size_t size() const { return cards.size(); }
    bool empty() const { return cards.empty(); }
    size_t capacity() const { return cards.capacity(); }
    const_iterator begin() const { return cards.begin(); }
    const_iterator end() const { return cards.end(); }
    const_iterator cbegin() const { return cards.cbegin(); }
    const_iterator cend() const { return cards.cend(); }
    const Card& operator[](size_t i) const { return cards[i]; }
    reference operator[](size_t i) { return reference(*this, i); }
    const Card& at(size_t i) const { return cards.at(i); }
    const Card& front() const { return cards.front(); }
    const Card& back() const { return cards.back(); }
    const Card* data() const { return cards.data(); }

    void push_back(const Card& card) {
        cards.push_back(card);
        stamp = NextStamp();
    }
    template <class It>
    void insert(const_iterator at, It first, It last) {
        cards.insert(at, first, last);
        stamp = NextStamp();
    }
    template <class It>
    void assign(It first, It last) {
        cards.assign(first, last);
        stamp = NextStamp();
    }
    void erase(const_iterator at) {
        cards.erase(at);
        stamp = NextStamp();
    }
    void clear() {
        cards.clear();
        stamp = NextStamp();
    }
    void reserve(size_t n) { cards.reserve(n); }

    // Moves on with every write; never the same for two different contents of this hand, nor for
    // two hands, so a reader keeping facts about several hands compares one number per hand.
    uint64_t Stamp() const { return stamp; }

    void Serialize(ISignalWriter& writer) const { cards.Serialize(writer); }

    friend bool operator==(const HeldCards& a, const std::vector<Card>& b) {
        return static_cast<const std::vector<Card>&>(a.cards) == b;
    }
    friend bool operator==(const HeldCards& a, const HeldCards& b) { return a.cards == b.cards; }

private:
    // One counter for every hand; atomic, as games may run on several threads.
    static uint64_t NextStamp() { return nextStamp.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<uint64_t> nextStamp{1};

    CardBundle cards;
    uint64_t stamp = NextStamp();
};

}  // namespace oudiro

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace oudiro::Ai {

// The computer player's suit numbering; loops over all suits run Spades to Hearts (1 to 4).
enum class Suit : int32_t { None = 0, Spades = 1, Diamonds = 2, Clubs = 3, Hearts = 4 };

enum class CardValue : int32_t {
    None = 0,
    Joken = 1,
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Six = 6,
    Seven = 7,
    Eight = 8,
    Nine = 9,
    Ten = 10,
    Jack = 11,
    Queen = 12,
    King = 13,
    Ace = 14,
};

// The coarse band of a value.
enum class CardRank : int32_t {
    None = 0,
    SafeCard = 1,
    LowCard = 2,
    MiddleCard = 3,
    HighCard = 4,
    WinningCard = 5
};

// Scores are plain 32-bit sums that wrap on overflow, never clamped; these keep that defined.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The four real suits in the computer player's loop order.
inline constexpr Suit RealSuits[] = {Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts};

// Member names ("Spades", "Queen", "HighCard"); nullptr for a value outside the enumeration.
const char* ToString(Suit suit);
const char* ToString(CardValue value);
const char* ToString(CardRank rank);

// The band rule: None for 0, SafeCard 1-4, LowCard 5-7, MiddleCard 8-9, HighCard 10-12, WinningCard 13-14.
CardRank GetRank(CardValue value);

class Card;
// Cards are shared by reference between the decks and lists that hold them, so a chance set
// through one deck is seen through every other; the last holder frees the card.
using CardPtr = std::shared_ptr<Card>;
using CardList = std::vector<CardPtr>;

// One card of the computer player with its mutable chance score. Two cards are equal when suit
// and value are (see Equals); identity is only asked of EmptyCard, through IsEmptyCard.
//   CardPtr q = Card::Make(Suit::Spades, CardValue::Queen);   // "Queen of Spades"
class Card {
public:
    Card() = default;
    Card(Suit theSuit, CardValue theValue);

    static CardPtr Make(Suit suit, CardValue value) { return std::make_shared<Card>(suit, value); }
    // The one (None, None) card the deck queries give when there is no card.
    static const CardPtr& EmptyCard();

    // Points into a table of names kept for the whole run: the player makes cards for every
    // choice it weighs, and a name copied into each would cost an allocation for most of them.
    std::string_view Name;
    Suit suit = Suit::None;
    CardValue value = CardValue::None;
    CardRank rank = CardRank::None;
    int32_t chance = 0;

    // Suit and value alike; name, band and chance are ignored. A null card equals nothing.
    bool Equals(const Card* other) const {
        return other != nullptr && suit == other->suit && value == other->value;
    }
    bool Equals(const Card& other) const { return Equals(&other); }
    // suit * 16 + band as a signed 16-bit value: equal cards always hash alike.
    int32_t GetHashCode() const;
    // "Queen of Spades".
    std::string ToString() const;

    bool IsQueen() const { return value == CardValue::Queen; }
    bool IsSafeCard() const { return rank == CardRank::SafeCard; }
    bool IsLowCard() const { return rank == CardRank::LowCard; }
    bool IsMiddleCard() const { return rank == CardRank::MiddleCard; }
    bool IsHighCard() const { return rank == CardRank::HighCard; }
    bool IsWinningCard() const { return rank == CardRank::WinningCard; }
    bool LessThan(CardValue other) const { return value < other; }
    bool HigherThan(CardValue other) const { return value > other; }

    // Four new cards of the value, in the suit order Clubs, Diamonds, Hearts, Spades.
    static CardList GetCards(CardValue value);
    // first - second; may fall outside the named values.
    static CardValue Subtract(CardValue first, CardValue second);
};

// The card's place (suit - 1) * 16 + value among 64 bits, for a real suit and a value 0..15, else
// -1: the decks, the contracts and the round answer "holds / has played" from masks by it.
inline int32_t CardBit(const Card& card) {
    const auto suit = static_cast<int32_t>(card.suit);
    const auto value = static_cast<int32_t>(card.value);
    if (suit < 1 || suit > 4 || value < 0 || value > 15) return -1;
    return (suit - 1) * 16 + value;
}

// One object per card of the four suits and the values Two to Ace, made on first use and kept: a
// holder that would make the same cards again every deal or every play takes them from here.
class CardObjects {
public:
    CardObjects() = default;
    CardObjects(const CardObjects&) = default;
    CardObjects& operator=(const CardObjects&) = default;
    // The cards go to the thread's spare tables, for a table of a later game.
    ~CardObjects();

    // Null for a card of no real suit or another value.
    const CardPtr* Find(Suit suit, CardValue value) {
        const auto s = static_cast<int32_t>(suit);
        const auto v = static_cast<int32_t>(value);
        if (s < 1 || s > 4 || v < 2 || v > 14) return nullptr;
        if (!objects[0]) MakeAll();
        return &objects[static_cast<size_t>((s - 1) * 13 + v - 2)];
    }

private:
    // The 52 cards in one block that each pointer keeps alive: a table is filled anew in every game
    // and most of its cards are asked for, so one allocation stands in for 52. A spare table no one
    // else holds a card of is taken instead, its cards made new in place: the block and its 52
    // pointers are then neither allocated nor counted again.
    void MakeAll();

    std::array<CardPtr, 52> objects;
};

// Value equality and hash over card pointers, for maps keyed by card.
struct CardPtrHash {
    size_t operator()(const CardPtr& card) const {
        return card ? static_cast<size_t>(card->GetHashCode()) : 0;
    }
};
struct CardPtrEqual {
    bool operator()(const CardPtr& a, const CardPtr& b) const {
        if (!a || !b) return a == b;
        return a->Equals(*b);
    }
};

// List helpers by card equality (never by identity).
// Position of the first equal card, or -1.
inline int32_t IndexOf(const CardList& list, const Card& card) {
    for (size_t i = 0; i < list.size(); ++i)
        if (card.Equals(list[i].get())) return static_cast<int32_t>(i);
    return -1;
}
inline bool Contains(const CardList& list, const Card& card) {
    return IndexOf(list, card) >= 0;
}
// Removes the first equal card; false when there is none.
bool Remove(CardList& list, const Card& card);

}  // namespace oudiro::Ai

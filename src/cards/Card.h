#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"

namespace oudiro {

enum class CardSuit : int32_t { NotSet = -1, Hearts = 0, Spades = 1, Diamonds = 2, Clubs = 3, Jokers = 4 };

// The joker ranks share the values of Num2 and Num3: a joker is known by its suit, never by its rank.
enum class CardRank : int32_t {
    NotSet = -1,
    Num2 = 0,
    Num3 = 1,
    Num4 = 2,
    Num5 = 3,
    Num6 = 4,
    Num7 = 5,
    Num8 = 6,
    Num9 = 7,
    Num10 = 8,
    Jack = 9,
    Queen = 10,
    King = 11,
    Ace = 12,
    BlackJoker = 0,
    RedJoker = 1,
};

const char* ToString(CardSuit suit);

// One playing card. A small value: two cards with the same rank and suit are equal everywhere.
// Its short form (rank + 16 * suit) is also its wire and file form.
struct Card {
    CardRank Rank = CardRank::Num2;
    CardSuit Suit = CardSuit::Hearts;

    static const std::array<const char*, 15> CardNums;
    static const std::array<const char*, 5> CardSuitsSymbols;
    // Every suit value, NotSet included.
    static const std::vector<CardSuit>& AllSuits();

    constexpr Card() = default;
    constexpr Card(CardRank rank, CardSuit suit) : Rank(rank), Suit(suit) {}

    constexpr bool Equals(CardRank rank, CardSuit suit) const { return Rank == rank && Suit == suit; }
    friend constexpr bool operator==(const Card& a, const Card& b) { return a.Equals(b.Rank, b.Suit); }

    constexpr int16_t ToShort() const {
        return static_cast<int16_t>(static_cast<int32_t>(Rank) + 16 * static_cast<int32_t>(Suit));
    }
    constexpr void SetFromShort(int16_t v) {
        int32_t suit = v / 16;  // truncates toward zero, as the stored form expects
        Suit = static_cast<CardSuit>(suit);
        Rank = static_cast<CardRank>(v - 16 * suit);
    }
    static constexpr Card FromShort(int16_t v) {
        Card c;
        c.SetFromShort(v);
        return c;
    }
    int32_t GetHashCode() const { return ToShort(); }

    // Natural order: suits by falling value (jokers, clubs, diamonds, spades, hearts), ranks rising.
    int CompareTo(const Card& other) const;
    friend bool operator<(const Card& a, const Card& b) { return a.CompareTo(b) < 0; }

    // "10-Hearts", "Q-Spades", "2-Jokers".
    std::string ToString() const;
    std::string RankToString() const { return GetRankString(Rank); }
    static std::string GetRankString(CardRank rank);
    std::string ToSuitSymbol() const;

    void Serialize(ISignalWriter& writer) const { writer.Write(ToShort()); }
    void Deserialize(ISignalReader& reader) { SetFromShort(reader.ReadInt16()); }
};

}  // namespace oudiro

template <>
struct std::hash<oudiro::Card> {
    size_t operator()(const oudiro::Card& c) const noexcept { return std::hash<int16_t>{}(c.ToShort()); }
};

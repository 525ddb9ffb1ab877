/*
 * Supplies the text forms of cards and their natural order. The text tables are indexed by enum
 * value, so their entries must keep the order of the enums. Values outside a table, which a
 * decoded short form can produce, are checked before the lookup.
 */
#include "cards/Card.h"

namespace oudiro {

// No CardRank enumerator reaches the last two entries. Jokers carry ranks 0 and 1, so they print
// as "2" and "3".
const std::array<const char*, 15> Card::CardNums = {"2",  "3", "4", "5", "6", "7",     "8",    "9",
                                                    "10", "J", "Q", "K", "A", "Joker", "Moker"};
const std::array<const char*, 5> Card::CardSuitsSymbols = {"♥", "♠", "♦", "♣", "J"};

const char* ToString(CardSuit suit) {
    switch (suit) {
        case CardSuit::NotSet:
            return "NotSet";
        case CardSuit::Hearts:
            return "Hearts";
        case CardSuit::Spades:
            return "Spades";
        case CardSuit::Diamonds:
            return "Diamonds";
        case CardSuit::Clubs:
            return "Clubs";
        case CardSuit::Jokers:
            return "Jokers";
    }
    // Reached by a suit value outside the enum; Card::ToString then prints the number.
    return nullptr;
}

const std::vector<CardSuit>& Card::AllSuits() {
    static const std::vector<CardSuit> all = {CardSuit::NotSet,   CardSuit::Hearts, CardSuit::Spades,
                                              CardSuit::Diamonds, CardSuit::Clubs,  CardSuit::Jokers};
    return all;
}

int Card::CompareTo(const Card& other) const {
    // The sign is reversed for suits: Clubs (3) against Hearts (0) gives -1, so clubs sort first.
    if (Suit != other.Suit) return static_cast<int32_t>(Suit) < static_cast<int32_t>(other.Suit) ? 1 : -1;
    // Zero only for equal suit and rank, which agrees with operator==.
    if (Rank == other.Rank) return 0;
    return static_cast<int32_t>(Rank) < static_cast<int32_t>(other.Rank) ? -1 : 1;
}

// Ranks outside the text table (NotSet, or a decoded stray value) print as their number
// instead of indexing past the table.
std::string Card::GetRankString(CardRank rank) {
    auto i = static_cast<int32_t>(rank);
    if (i >= 0 && i < static_cast<int32_t>(CardNums.size())) return CardNums[static_cast<size_t>(i)];
    return rank == CardRank::NotSet ? "NotSet" : std::to_string(i);
}

std::string Card::ToSuitSymbol() const {
    auto i = static_cast<int32_t>(Suit);
    // NotSet is -1, so it gets the empty text, as do stray values.
    if (i >= 0 && i < static_cast<int32_t>(CardSuitsSymbols.size()))
        return CardSuitsSymbols[static_cast<size_t>(i)];
    return "";
}

std::string Card::ToString() const {
    // Qualified because the member ToString hides the free function of the same name.
    const char* suitName = oudiro::ToString(Suit);
    return RankToString() + "-" +
           (suitName ? std::string(suitName) : std::to_string(static_cast<int32_t>(Suit)));
}

}  // namespace oudiro

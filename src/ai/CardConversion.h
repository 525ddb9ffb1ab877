#pragma once

#include <optional>
#include <vector>

#include "ai/Card.h"
#include "ai/Deck.h"
#include "ai/DomainType.h"
#include "cards/Card.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"

namespace oudiro {
class TrixPile;
struct DomainChance;
}  // namespace oudiro

namespace oudiro::Ai {

// The border between the game's card model and the computer player's. Every method makes new
// objects and leaves its argument alone.
class CardConversion {
public:
    // NotSet and jokers give suit None; Num2..King give value rank + 2, every other rank Ace.
    static CardPtr Convert(const oudiro::Card& card);
    // The value alone, as Convert gives it.
    // Inline, as every play reaches every seat through it.
    static CardValue ValueOf(const oudiro::Card& card) {
        const auto rank = static_cast<int32_t>(card.Rank);
        return rank >= 0 && rank <= 11 ? static_cast<CardValue>(rank + 2) : CardValue::Ace;
    }
    // None for null. Suit None gives NotSet; Two..King give rank value - 2, every other value Ace.
    static std::optional<oudiro::Card> Convert(const CardPtr& card);
    static oudiro::Card ToGameCard(const Card& card);
    static CardList Convert(const std::vector<oudiro::Card>& cards);
    static std::vector<oudiro::Card> Convert(const CardList& cards);
    static Suit Convert(CardSuit suit) {
        switch (suit) {
            case CardSuit::Hearts:
                return Suit::Hearts;
            case CardSuit::Spades:
                return Suit::Spades;
            case CardSuit::Diamonds:
                return Suit::Diamonds;
            case CardSuit::Clubs:
                return Suit::Clubs;
            default:
                return Suit::None;
        }
    }
    static CardSuit Convert(Suit suit);
    static Domains Convert(DomainType domain) { return static_cast<Domains>(domain); }
    static DomainType Convert(Domains domain) { return static_cast<DomainType>(domain); }
    static std::vector<Domains> Convert(const std::vector<DomainType>& domains);
    static std::vector<DomainType> Convert(const std::vector<Domains>& domains);
    static DomainType Convert(const DomainChance& chance);
    static std::vector<DomainType> Convert(const std::vector<DomainChance>& chances);
    // One deck per layout row, in the order diamonds, hearts, spades, clubs.
    static std::vector<Deck> Convert(const TrixPile& pile);
    static Declares Convert(DeclareOption option);
    // A queen by its suit (None for a queen of suit None), a king of any suit KingHearts, else None.
    static DeclareOption ConvertToDeclare(const Card& card, bool super);
    static bool isEmptyCard(const CardPtr& card) { return card != nullptr && card == Card::EmptyCard(); }
    static bool isEmptyCard(const Card* card) { return card != nullptr && card == Card::EmptyCard().get(); }
    static CardRank GetRank(const Card& card) { return Ai::GetRank(card.value); }
};

}  // namespace oudiro::Ai

/*
 * Translates cards, suits, contracts and declarations between the game's types and the computer
 * player's. Suits and declarations go through switches, so their two numberings need not agree,
 * while card values are shifted by two and contracts are plainly cast, so Domains and DomainType
 * must keep matching numbers. The list overloads apply the single-item ones in order, and nothing
 * is remembered between calls.
 */
#include "ai/CardConversion.h"

#include "ai/DomainChance.h"
#include "trix/rules/TrixPile.h"

namespace oudiro::Ai {

CardPtr CardConversion::Convert(const oudiro::Card& card) {
    // The new card starts with chance 0. Converting the same game card twice gives two equal but
    // separate objects, so a chance set on one is not seen through the other.
    return Card::Make(Convert(card.Suit), ValueOf(card));
}

std::optional<oudiro::Card> CardConversion::Convert(const CardPtr& card) {
    if (!card) return std::nullopt;
    return ToGameCard(*card);
}

oudiro::Card CardConversion::ToGameCard(const Card& card) {
    const auto value = static_cast<int32_t>(card.value);
    const oudiro::CardRank rank =
        value >= 2 && value <= 13 ? static_cast<oudiro::CardRank>(value - 2) : oudiro::CardRank::Ace;
    return oudiro::Card(rank, Convert(card.suit));
}

CardList CardConversion::Convert(const std::vector<oudiro::Card>& cards) {
    CardList result;
    result.reserve(cards.size());
    for (const oudiro::Card& card : cards) result.push_back(Convert(card));
    return result;
}

std::vector<oudiro::Card> CardConversion::Convert(const CardList& cards) {
    std::vector<oudiro::Card> result;
    result.reserve(cards.size());
    for (const CardPtr& card : cards) {
        // A null entry has no game card; the list keeps the others in order.
        if (auto converted = Convert(card)) result.push_back(*converted);
    }
    return result;
}

CardSuit CardConversion::Convert(Suit suit) {
    switch (suit) {
        case Suit::Spades:
            return CardSuit::Spades;
        case Suit::Diamonds:
            return CardSuit::Diamonds;
        case Suit::Clubs:
            return CardSuit::Clubs;
        case Suit::Hearts:
            return CardSuit::Hearts;
        default:
            // The empty card therefore comes out as an Ace of suit NotSet; ask isEmptyCard before
            // converting where that matters.
            return CardSuit::NotSet;
    }
}

std::vector<Domains> CardConversion::Convert(const std::vector<DomainType>& domains) {
    std::vector<Domains> result;
    for (DomainType d : domains) result.push_back(Convert(d));
    return result;
}

std::vector<DomainType> CardConversion::Convert(const std::vector<Domains>& domains) {
    std::vector<DomainType> result;
    for (Domains d : domains) result.push_back(Convert(d));
    return result;
}

DomainType CardConversion::Convert(const DomainChance& chance) {
    return chance.domain;
}

std::vector<DomainType> CardConversion::Convert(const std::vector<DomainChance>& chances) {
    // Only the contract is kept, in the order of the chances, so any ranking the caller made by
    // sorting survives.
    std::vector<DomainType> result;
    for (const DomainChance& c : chances) result.push_back(c.domain);
    return result;
}

std::vector<Deck> CardConversion::Convert(const TrixPile& pile) {
    std::vector<Deck> result;
    // An empty row still adds a deck, so the result has four entries and a row is known by its
    // position: 0 is diamonds, 3 is clubs.
    for (const std::vector<oudiro::Card>* row : {&pile.diamonds, &pile.hearts, &pile.spades, &pile.clubs})
        result.emplace_back(Convert(*row));
    return result;
}

Declares CardConversion::Convert(DeclareOption option) {
    switch (option) {
        case DeclareOption::QueenSpades:
            return Declares::NormalSQ;
        case DeclareOption::QueenHearts:
            return Declares::NormalHQ;
        case DeclareOption::QueenClubs:
            return Declares::NormalCQ;
        case DeclareOption::QueenDiamonds:
            return Declares::NormalDQ;
        case DeclareOption::KingHearts:
            return Declares::NormalK;
        case DeclareOption::SQueenSpades:
            return Declares::SuperSQ;
        case DeclareOption::SQueenHearts:
            return Declares::SuperHQ;
        case DeclareOption::SQueenClubs:
            return Declares::SuperCQ;
        case DeclareOption::SQueenDiamonds:
            return Declares::SuperDQ;
        case DeclareOption::SKingHearts:
            return Declares::SuperK;
        default:
            return Declares::Nothing;
    }
}

DeclareOption CardConversion::ConvertToDeclare(const Card& card, bool super) {
    // The king is tested before the suit, so the suit switch below sees queens only. A Queen of
    // Clubs with super set gives SQueenClubs, which Convert maps to SuperCQ.
    if (card.value == CardValue::King) return super ? DeclareOption::SKingHearts : DeclareOption::KingHearts;
    if (card.value != CardValue::Queen) return DeclareOption::None;
    switch (card.suit) {
        case Suit::Spades:
            return super ? DeclareOption::SQueenSpades : DeclareOption::QueenSpades;
        case Suit::Hearts:
            return super ? DeclareOption::SQueenHearts : DeclareOption::QueenHearts;
        case Suit::Clubs:
            return super ? DeclareOption::SQueenClubs : DeclareOption::QueenClubs;
        case Suit::Diamonds:
            return super ? DeclareOption::SQueenDiamonds : DeclareOption::QueenDiamonds;
        default:
            return DeclareOption::None;
    }
}

}  // namespace oudiro::Ai

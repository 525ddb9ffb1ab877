#pragma once

#include <cstdint>
#include <vector>

#include "ai/MiniDomain.h"

// Contract-scoring rules on the shape of the hand's suits: counts, short suits (empty, one card,
// two cards) and how low each suit starts.
namespace oudiro::Ai::Domainss::MiniDomains {

// `TrueValue` when the hand holds at least `NumberOfCards` cards of `suit`, else `FalseValue`.
class AddChanceAccourdingToNumberOfSuitCountMiniDomain : public MiniDomain {
public:
    Suit suit = Suit::None;
    int32_t NumberOfCards = 0;
    int32_t TrueValue = 0;
    int32_t FalseValue = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// For each two-card suit: whether it holds a HighCard-band card, then whether it holds a
// LowCard-band card.
class HasLowSuitContainsHighLowCardsMiniDomain : public MiniDomain {
public:
    int32_t LowSuitContainsHighCard = 0;
    int32_t LowSuitNotContainsHighCard = 0;
    int32_t LowSuitContasinsLowCards = 0;
    int32_t LowSuitNotContasinsLowCards = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// `ValueToAdd` for each suit whose highest card is at most `cardLimit` (an empty suit counts).
class IfAllCardsAreLessThanMiniDomain : public MiniDomain {
public:
    CardValue cardLimit = CardValue::None;
    int32_t ValueToAdd = 0;
    // Authored but read by no operation.
    std::vector<Suit> testSuit;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// `ValueToAdd` for each one-card suit whose card is one of `TestCards`.
class IfDirtyButSpecificCardMiniDomain : public MiniDomain {
public:
    CardList TestCards;
    int32_t ValueToAdd = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// For each listed suit that lacks the card of `testValue` and holds fewer than `NumberOfCards`
// cards: `ValueToAddPerCard` for every card of the suit above `testValue`.
class IfDoesntContainCardMiniDomain : public MiniDomain {
public:
    std::vector<Suit> suits;
    CardValue testValue = CardValue::None;
    int32_t NumberOfCards = 0;
    int32_t ValueToAddPerCard = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// Whether the hand has a one-card, a two-card and an empty suit (each search remembers the suit
// it finds).
class ModifyByLowDirtyEmptySuitsMiniDomain : public MiniDomain {
public:
    int32_t hasDirtySuitValue = 0;
    int32_t notHasDirtySuitValue = 0;
    int32_t hasLowSuitValue = 0;
    int32_t notHasLowSuitValue = 0;
    int32_t hasEmptySuitValue = 0;
    int32_t notHasEmptySuitValue = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// Only when the hand holds one of `testCards`: per empty, one-card and two-card suit the true
// amount times their number, or the false amount when there is none.
class ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain : public MiniDomain {
public:
    CardList testCards;
    int32_t EmptySuitTrue = 0;
    int32_t EmptySuitFalse = 0;
    int32_t DirtySuitTrue = 0;
    int32_t DirtySuitFalse = 0;
    int32_t LowSuitTrue = 0;
    int32_t LowSuitFalse = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// Per suit, a growing bonus for each missing value counted up from the two (to the lowest held
// card or `maxCard`), and a penalty that grows the further the lowest held card lies at or below
// `minCardPenalty`.
class TrixIncreasePerSafeLowCardsMiniDomain : public MiniDomain {
public:
    int32_t valueToAddStart = 0;
    int32_t modifier = 0;
    CardValue maxCard = CardValue::None;
    CardValue minCardPenalty = CardValue::None;
    int32_t penalty = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

}  // namespace oudiro::Ai::Domainss::MiniDomains

namespace oudiro::Ai::Objectives::MiniObjectives {

// `valueToAdd` once when some one-card suit holds a card of at least `minCardValue`.
class HasDirtySuitAndCardGreaterMiniDomain : public MiniDomain {
public:
    CardValue minCardValue = CardValue::None;
    int32_t valueToAdd = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

}  // namespace oudiro::Ai::Objectives::MiniObjectives

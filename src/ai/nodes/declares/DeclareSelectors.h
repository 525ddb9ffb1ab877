#pragma once

#include <vector>

// Parsed first: inside oudiro::Ai the name Declares below means this namespace, not the rules'
// declarations that CardConversion speaks of.
#include "ai/CardConversion.h"
#include "ai/DeclareSelector.h"

// The declaration selectors: what the computer player doubles, judged on the hand as dealt. They
// return only the plain options (own queens, own king of hearts); the declaration record refuses
// an option for a card the player does not hold.
namespace oudiro::Ai::Declares {

// Never declares.
class EmptyDeclareSelector : public DeclareSelector {
public:
    std::vector<DeclareOption> GetDeclare(AiController& ai) const override;
};

// KingHearts when the hand holds four or more hearts and some suit of two cards or fewer.
class KingDeclareSelector : public DeclareSelector {
public:
    std::vector<DeclareOption> GetDeclare(AiController& ai) const override;
};

// Each queen held in a suit of four or more cards, when the hand has a suit of one card or none;
// in the order Spades, Diamonds, Clubs, Hearts.
class QueenDeclareSelector : public DeclareSelector {
public:
    std::vector<DeclareOption> GetDeclare(AiController& ai) const override;
};

// The Trix contract has nothing to double.
class TrixDeclareSelector : public DeclareSelector {
public:
    std::vector<DeclareOption> GetDeclare(AiController& ai) const override;
};

}  // namespace oudiro::Ai::Declares

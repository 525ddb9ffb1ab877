#pragma once

#include <cstdint>

#include "ai/Condition.h"
#include "ai/nodes/NodeHelpers.h"

// Questions about named cards, matched by suit and value.
namespace oudiro::Ai::Conditions {

// The deck holds `testCard` and has more than three cards of its suit.
class CardSupportedCondition : public Condition {
public:
    CardPtr testCard = NodeHelpers::UnsetCard();
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// The deck holds at least `MaximumDangerCards` of the listed cards (a card listed twice counts twice).
class ContainsNumberOfDangerCardsCondition : public Condition {
public:
    CardList DangerCards;
    int32_t MaximumDangerCards = 0;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

class DoesntContainCardCondition : public Condition {
public:
    CardPtr card = NodeHelpers::UnsetCard();
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

class IfContainSpecificCardCondition : public Condition {
public:
    CardPtr card = NodeHelpers::UnsetCard();
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

}  // namespace oudiro::Ai::Conditions

namespace oudiro::Ai::Objectives {

// The cards of the current trick, as the game driver holds them, include `card`.
class IfGroundContainsCardCondition : public Condition {
public:
    CardPtr card = NodeHelpers::UnsetCard();
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

}  // namespace oudiro::Ai::Objectives

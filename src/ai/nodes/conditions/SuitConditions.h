#pragma once

#include "ai/Condition.h"

// Questions about one suit of the deck: the led suit of the current trick, a named suit, an
// empty suit.
namespace oudiro::Ai::Conditions {

// There is a led suit and the deck has no card of it.
class CurrentSuitIsEmptyCondition : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// The deck has no card of the led suit; also true while there is no led suit.
class IfDoesntContainCurrentSuit : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// The deck has an empty suit; the first one becomes its remembered testing suit.
class IfHasEmptySuit : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// At most three cards of `suit`.
class IfSuitNotSupportedCondition : public Condition {
public:
    Suit suit = Suit::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// More than three cards of `suit`.
class IfSuitSupportedCondition : public Condition {
public:
    Suit suit = Suit::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// No card of `suit`.
class IsEmptySuitCondition : public Condition {
public:
    Suit suit = Suit::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

}  // namespace oudiro::Ai::Conditions

#pragma once

#include "ai/Condition.h"

// Questions about the shape of the deck handed to the condition: its average value, the bands it
// holds, its short suits. "Greater" and "Lesser" include equality.
namespace oudiro::Ai {

// The deck's average value is at least `threshhold`; false for an empty deck.
class AverageGreaterCondition : public Condition {
public:
    float threshhold = 0;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// The deck's average value is at most `threshhold`; false for an empty deck.
class AverageLesserCondition : public Condition {
public:
    float threshhold = 0;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// A HighCard-band card of `suit`; None means the deck's remembered testing suit.
class ContainsHighCardCondition : public Condition {
public:
    Suit suit = Suit::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// A LowCard-band card of `suit`; None means the deck's remembered testing suit.
class ContainsLowCardCondition : public Condition {
public:
    Suit suit = Suit::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// The computer player's current hand, whatever deck is passed, has a suit of one card; the first
// such suit becomes that hand's remembered testing suit.
class HasDirtySuit : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// The deck has a suit of one card, or else one of two; the suit found is remembered.
class HasLowOrDirtySuitCondition : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// Some one-card suit of the deck holds a card of at least `threshhold`.
class IfHasDirtySuitAndValueIsGreater : public Condition {
public:
    CardValue threshhold = CardValue::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// `suit` holds exactly two cards (one card does not count, whatever the name says).
class IsLowOrDirtySuitCondition : public Condition {
public:
    Suit suit = Suit::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

}  // namespace oudiro::Ai

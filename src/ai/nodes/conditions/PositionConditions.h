#pragma once

#include "ai/Condition.h"

// The computer player's place in the current trick, from the shared round: starter (no led suit
// or no card played yet), mid (one or two cards played), ender (a led suit and three cards played).
namespace oudiro::Ai::Conditions {

class IfStarter : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

class IfNotStarterCondition : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

class IfMid : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

class IfEnder : public Condition {
public:
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

}  // namespace oudiro::Ai::Conditions

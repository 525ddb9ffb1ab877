#pragma once

#include <vector>

#include "ai/Condition.h"

namespace oudiro::Ai {

// True when every child answers true, asked in order up to the first false; an empty list is true.
class AndCondition : public Condition {
public:
    std::vector<ConditionPtr> conditions;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// True at the first child that answers true, asked in order; an empty list is false.
class OrCondition : public Condition {
public:
    std::vector<ConditionPtr> conditions;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

// A constant answer.
class ValueCondition : public Condition {
public:
    bool Value = false;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

}  // namespace oudiro::Ai

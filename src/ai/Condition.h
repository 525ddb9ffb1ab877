#pragma once

#include <memory>

#include "ai/Deck.h"
#include "ai/RuleNode.h"

namespace oudiro {

class AiController;

// A yes/no question of an authored rule tree, asked by the combinator rules with the deck they
// were given (the current hand while contracts are scored, the filtered cards while a card is
// chosen). It changes nothing but the deck's currentTestingSuit.
class Condition : public RuleNode {
public:
    static constexpr const char* KindName = "Condition";
    virtual bool TestCondition(AiController& ai, Ai::Deck& deck) const = 0;
};

using ConditionPtr = std::shared_ptr<const Condition>;

}  // namespace oudiro

/*
 * Scores one contract by passing a running total through the rules, then rescaling it.
 */
#include "ai/DomainSelector.h"

#include "ai/AiController.h"
#include "runtime/FloatExtensions.h"

namespace oudiro::Ai {

DomainChance& DomainSelector::GetDomainChance(AiController& ai, DomainChance& chance) const {
    for (const MiniDomainPtr& rule : miniDomains) rule->ModifyChance(ai, ai.currentDeck, chance);
    // With the default bounds a raw 200 becomes 50, and 600 becomes 150.
    chance.Chance = FloatExtensions::Remap(static_cast<float>(chance.Chance), static_cast<float>(MinValue),
                                           static_cast<float>(MaxValue), -100.0f, 100.0f);
    return chance;
}

}  // namespace oudiro::Ai

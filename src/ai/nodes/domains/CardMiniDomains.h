#pragma once

#include <cstdint>

#include "ai/MiniDomain.h"
#include "ai/nodes/NodeHelpers.h"

// Contract-scoring rules on named cards of the hand, matched by suit and value.
namespace oudiro::Ai::Domainss::MiniDomains {

// Per listed card: when held, `IfContainedAdd` and then the supported or not-supported amount of
// its suit (more than three cards); when not held, `IfNotContainedAdd`.
class IfContainsCardAndSuitSupportedMiniDomain : public MiniDomain {
public:
    CardList testCard;
    int32_t IfContainedAdd = 0;
    int32_t IfNotContainedAdd = 0;
    int32_t IfSupportedAdd = 0;
    int32_t IfNotSupportedAdd = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

}  // namespace oudiro::Ai::Domainss::MiniDomains

namespace oudiro::Ai::Objectives::MiniObjectives {

// `valueTrue` when the hand holds every listed card (an empty list counts as all held), else
// `valueFalse`.
class ContainsAllCardsMiniDomain : public MiniDomain {
public:
    CardList specificCards;
    int32_t valueTrue = 0;
    int32_t valueFalse = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// Per listed card, `valueToAddPerCard` when held, else `valueToAddPerCardMissing`.
class ModifyChanceForEachSpecificCardMiniDomain : public MiniDomain {
public:
    int32_t valueToAddPerCard = 0;
    int32_t valueToAddPerCardMissing = 0;
    CardList specificCards;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// When `specificCard` is held: `CardExistValue` and then the supported or not-supported amount
// of its suit; otherwise `CardDoesntExistValue`.
class SpecificCardSupportedMiniDomain : public MiniDomain {
public:
    CardPtr specificCard = NodeHelpers::UnsetCard();
    int32_t CardExistValue = 0;
    int32_t CardDoesntExistValue = 0;
    int32_t supportedValue = 0;
    int32_t notSupportedValue = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

}  // namespace oudiro::Ai::Objectives::MiniObjectives

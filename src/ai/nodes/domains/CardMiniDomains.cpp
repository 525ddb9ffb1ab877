/*
 * Scores a hand for a contract by whether it holds the cards named in a rule, asking
 * `Deck::ContainsCard` for each one and passing the matching amount to `AddChance`. Two of the
 * four rules go on to ask whether the suit of a held card is supported and add a second amount for
 * it. The rules read their authored fields without changing them, so one rule object can score
 * many hands. The function at the end binds those fields to their names in the registry.
 */
#include "ai/nodes/domains/CardMiniDomains.h"

#include <algorithm>

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Domainss::MiniDomains {

using NodeHelpers::AddChance;

// A held card has a real suit, so its suit can be counted.
void IfContainsCardAndSuitSupportedMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                            DomainChance& domainChances) const {
    // Each entry is looked up on its own, so a card listed twice is scored twice. With
    // `IfContainedAdd` 10 and `IfSupportedAdd` 5, a held card of a supported suit adds 10 and then
    // 5.
    for (const CardPtr& card : testCard) {
        if (!deck.ContainsCard(*card)) {
            AddChance(domainChances, IfNotContainedAdd);
            continue;
        }
        AddChance(domainChances, IfContainedAdd);
        AddChance(domainChances, deck.IsSupported(card->suit) ? IfSupportedAdd : IfNotSupportedAdd);
    }
}

}  // namespace oudiro::Ai::Domainss::MiniDomains

namespace oudiro::Ai::Objectives::MiniObjectives {

using NodeHelpers::AddChance;

void ContainsAllCardsMiniDomain::ModifyChance(AiController&, Deck& deck, DomainChance& domainChances) const {
    // However long the list is, one amount is added per call, unlike the per-card rule below.
    const bool all = std::all_of(specificCards.begin(), specificCards.end(),
                                 [&](const CardPtr& card) { return deck.ContainsCard(*card); });
    AddChance(domainChances, all ? valueTrue : valueFalse);
}

void ModifyChanceForEachSpecificCardMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                             DomainChance& domainChances) const {
    // Held and missing cards are weighed separately: of three listed cards with two held, 4 per
    // held card and -1 per missing one, `AddChance` gets two fours and one -1.
    for (const CardPtr& card : specificCards)
        AddChance(domainChances, deck.ContainsCard(*card) ? valueToAddPerCard : valueToAddPerCardMissing);
}

void SpecificCardSupportedMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                   DomainChance& domainChances) const {
    // The pointer is dereferenced without a null test, so it must hold a card by the time the rule
    // runs.
    if (!deck.ContainsCard(*specificCard)) {
        AddChance(domainChances, CardDoesntExistValue);
        return;
    }
    AddChance(domainChances, CardExistValue);
    AddChance(domainChances, deck.IsSupported(specificCard->suit) ? supportedValue : notSupportedValue);
}

}  // namespace oudiro::Ai::Objectives::MiniObjectives

namespace oudiro {

// The class and field strings are plain literals that the compiler does not tie to the members:
// renaming a member leaves its string unchanged, and a new field needs its own line here.
void RegisterCardMiniDomains(RuleAssetRegistry& registry) {
    using Ai::Domainss::MiniDomains::IfContainsCardAndSuitSupportedMiniDomain;
    using namespace Ai::Objectives::MiniObjectives;
    using HeldAndSupported = IfContainsCardAndSuitSupportedMiniDomain;
    registry.Register<HeldAndSupported>("IfContainsCardAndSuitSupportedMiniDomain")
        .Field("testCard", &HeldAndSupported::testCard)
        .Field("IfContainedAdd", &HeldAndSupported::IfContainedAdd)
        .Field("IfNotContainedAdd", &HeldAndSupported::IfNotContainedAdd)
        .Field("IfSupportedAdd", &HeldAndSupported::IfSupportedAdd)
        .Field("IfNotSupportedAdd", &HeldAndSupported::IfNotSupportedAdd);
    registry.Register<ContainsAllCardsMiniDomain>("ContainsAllCardsMiniDomain")
        .Field("specificCards", &ContainsAllCardsMiniDomain::specificCards)
        .Field("valueTrue", &ContainsAllCardsMiniDomain::valueTrue)
        .Field("valueFalse", &ContainsAllCardsMiniDomain::valueFalse);
    using PerCard = ModifyChanceForEachSpecificCardMiniDomain;
    registry.Register<PerCard>("ModifyChanceForEachSpecificCardMiniDomain")
        .Field("valueToAddPerCard", &PerCard::valueToAddPerCard)
        .Field("valueToAddPerCardMissing", &PerCard::valueToAddPerCardMissing)
        .Field("specificCards", &PerCard::specificCards);
    registry.Register<SpecificCardSupportedMiniDomain>("SpecificCardSupportedMiniDomain")
        .Field("specificCard", &SpecificCardSupportedMiniDomain::specificCard)
        .Field("CardExistValue", &SpecificCardSupportedMiniDomain::CardExistValue)
        .Field("CardDoesntExistValue", &SpecificCardSupportedMiniDomain::CardDoesntExistValue)
        .Field("supportedValue", &SpecificCardSupportedMiniDomain::supportedValue)
        .Field("notSupportedValue", &SpecificCardSupportedMiniDomain::notSupportedValue);
}

}  // namespace oudiro

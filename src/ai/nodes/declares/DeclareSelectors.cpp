/*
 * Chooses which cards the computer player doubles, working from the suit lengths of the dealt
 * hand. Two selectors return nothing in every case; the king and queen selectors demand a long
 * suit for the card plus a short suit elsewhere, with different ideas of short.
 */
#include "ai/nodes/declares/DeclareSelectors.h"

#include "ai/AiController.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Declares {

std::vector<DeclareOption> EmptyDeclareSelector::GetDeclare(AiController&) const {
    return {};
}

// Does not look for the king itself. Hearts have at least four cards past the first check, so the
// short suit is another one: lengths 4-3-3-3 declare nothing, 4-4-3-2 with four hearts declares.
std::vector<DeclareOption> KingDeclareSelector::GetDeclare(AiController& ai) const {
    const Deck& dealt = ai.deck;
    if (dealt.SuitCardsCount(Suit::Hearts) <= 3) return {};
    if (dealt.GetEmptySuits().empty() && dealt.GetDirtySuits().empty() && dealt.GetLowSuits().empty())
        return {};
    return {DeclareOption::KingHearts};
}

std::vector<DeclareOption> QueenDeclareSelector::GetDeclare(AiController& ai) const {
    const Deck& dealt = ai.deck;
    // Suits of two cards do not count here, so a 4-4-3-2 hand declares no queen, while 5-4-3-1 may
    // declare those held in its two longer suits.
    const size_t shortSuits = dealt.GetDirtySuits().size() + dealt.GetEmptySuits().size();
    std::vector<DeclareOption> options;
    if (shortSuits == 0) return options;
    for (Suit suit : RealSuits) {
        if (!dealt.ContainsCard(Card(suit, CardValue::Queen)) || dealt.SuitCardsCount(suit) < 4) continue;
        options.push_back(CardConversion::ConvertToDeclare(Card(suit, CardValue::Queen), false));
    }
    return options;
}

std::vector<DeclareOption> TrixDeclareSelector::GetDeclare(AiController&) const {
    return {};
}

}  // namespace oudiro::Ai::Declares

namespace oudiro {

void RegisterDeclareSelectors(RuleAssetRegistry& registry) {
    using namespace Ai::Declares;
    registry.Register<EmptyDeclareSelector>("EmptyDeclareSelector");
    registry.Register<KingDeclareSelector>("KingDeclareSelector");
    registry.Register<QueenDeclareSelector>("QueenDeclareSelector");
    registry.Register<TrixDeclareSelector>("TrixDeclareSelector");
}

}  // namespace oudiro

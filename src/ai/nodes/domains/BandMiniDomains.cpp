/*
 * Turns the strength of a hand into amounts added to a domain's chance. Some classes compare an
 * average or a band count with a threshold and add one of two authored amounts; others add an
 * amount for each card according to its band. The deck is read and the result goes out only
 * through the chance object passed in, so several of these can contribute to the same one in turn.
 * The registration at the end ties the many authored fields to their names.
 */
#include "ai/nodes/domains/BandMiniDomains.h"

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/NodeHelpers.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Domainss::MiniDomains {

using NodeHelpers::AddChance;

namespace {

// The amount of a card's band; MiddleCard and None as given.
int32_t BandAmount(CardRank band, int32_t safe, int32_t low, int32_t middle, int32_t high, int32_t winning) {
    // There is no default label, so a compiler with switch warnings enabled can point out a band
    // added to the enum later. A card with no band contributes 0.
    switch (band) {
        case CardRank::SafeCard:
            return safe;
        case CardRank::LowCard:
            return low;
        case CardRank::MiddleCard:
            return middle;
        case CardRank::HighCard:
            return high;
        case CardRank::WinningCard:
            return winning;
        case CardRank::None:
            break;
    }
    return 0;
}

}  // namespace

// The average of an empty hand is NaN: both comparisons fail and the second amount is added.
void AverageGreaterMiniDomain::ModifyChance(AiController&, Deck& deck, DomainChance& domainChances) const {
    AddChance(domainChances, deck.GetAverage() >= threshhold ? ifAverageGreaterOrEqual : ifAverageLesser);
}

// An average equal to the threshold takes the first amount here and in the class above. An empty
// hand fails the comparison and so adds ifAverageGreater, although it has no average at all.
void AverageLesserMiniDomain::ModifyChance(AiController&, Deck& deck, DomainChance& domainChances) const {
    AddChance(domainChances, deck.GetAverage() <= threshhold ? ifAverageLessOrEqual : ifAverageGreater);
}

// Adds once per card, so the total grows with the size of the hand. Two safe cards at 5 and one
// winning card at -10 add 5, 5 and -10, which cancel out; an empty hand adds nothing.
void IncreaseAccourdingToCardsValueMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                            DomainChance& domainChances) const {
    for (const CardPtr& card : deck.cards)
        AddChance(domainChances, BandAmount(card->rank, SafeCardValue, LowCardValue, MiddleCardValue,
                                            HighCardValue, WinningCardValue));
}

// Each of the five bands contributes exactly one amount on each call, even when the hand has no
// card of it. To keep a band neutral, both of its amounts have to be 0.
void ModifyByNumberOfCardsMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                   DomainChance& domainChances) const {
    // Threshold, true amount and false amount are all plain integers, so swapping two of them in a
    // call below still compiles. With a threshold of 3, two cards of the band give the false
    // amount and three give the true one; a threshold of 0 gives the true amount whatever the
    // hand.
    const auto band = [&](CardRank rank, int32_t threshold, int32_t trueAmount, int32_t falseAmount) {
        AddChance(domainChances, deck.RankCount(rank) >= threshold ? trueAmount : falseAmount);
    };
    band(CardRank::WinningCard, numberOfWinningCardsGreater, numberOfWinningCardsTrueValue,
         numberOfWinningCardsFalseValue);
    band(CardRank::HighCard, numberOfHighCardsGreater, numberOfHighCardsTrueValue,
         numberOfHighCardsFalseValue);
    band(CardRank::MiddleCard, numberOfMiddleCardsGreater, numberOfMiddleCardsTrueValue,
         numberOfMiddleCardsFalseValue);
    band(CardRank::LowCard, numberOfLowCardsGreater, numberOfLowCardsTrueValue, numberOfLowCardsFalseValue);
    band(CardRank::SafeCard, numberOfSafeCardsGreater, numberOfSafeCardsTrueValue,
         numberOfSafeCardsFalseValue);
}

// Combines one amount for the length of the suit with one for each card in it. Take four cards,
// one safe and three high, with SupportedValue 10, SafeCardValue 2 and HighCardValue -3: it adds
// 10, 2 and three times -3, or 3 in all.
void ModifySuitByCardMiniObjective::ModifyChance(AiController&, Deck& deck,
                                                 DomainChance& domainChances) const {
    // Runs even when the suit is empty, in which case NotSupportedValue is the only amount added.
    AddChance(domainChances, deck.IsSupported(testSuit) ? SupportedValue : NotSupportedValue);
    for (const CardPtr& card : deck.SuitCards(testSuit))
        AddChance(domainChances, BandAmount(card->rank, SafeCardValue, LowCardValue, MiddleCardValue,
                                            HighCardValue, winningCardValue));
}

// Similar to the count by band above, but can be limited to one suit and can leave bands out.
void SuitContainsNumberOfMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                  DomainChance& domainChances) const {
    const auto band = [&](CardRank rank, int32_t threshold, int32_t trueAmount, int32_t falseAmount) {
        // A threshold of 0 or less switches the band off, so neither its true nor its false amount
        // is added. In ModifyByNumberOfCardsMiniDomain the same 0 would add the true amount
        // instead.
        if (threshold <= 0) return;
        // None means the whole deck here, not the deck's remembered testing suit as in some
        // conditions.
        const int32_t count =
            TestingSuit == Suit::None ? deck.RankCount(rank) : deck.GetSuitRankCardsCount(TestingSuit, rank);
        // With NumberOfHighCards at 2, one high card in scope adds HighFalse and two add HighTrue.
        AddChance(domainChances, count >= threshold ? trueAmount : falseAmount);
    };
    band(CardRank::SafeCard, NumberOfSafeCards, SafeTrue, SafeFalse);
    band(CardRank::LowCard, NumberOfLowCards, LowTrue, LowFalse);
    band(CardRank::MiddleCard, NumberOfMiddleCards, MiddleTrue, MiddleFalse);
    band(CardRank::HighCard, NumberOfHighCards, HighTrue, HighFalse);
    band(CardRank::WinningCard, NumberOfWinningCards, WinningTrue, WinningFalse);
}

}  // namespace oudiro::Ai::Domainss::MiniDomains

namespace oudiro {

// The short aliases only shorten the member pointers; the registered strings keep the full class
// names, spelling included. Each string has to stay paired with its own member, because
// neighbouring fields share a type and a mix-up would compile.
void RegisterBandMiniDomains(RuleAssetRegistry& registry) {
    using namespace Ai::Domainss::MiniDomains;
    registry.Register<AverageGreaterMiniDomain>("AverageGreaterMiniDomain")
        .Field("ifAverageGreaterOrEqual", &AverageGreaterMiniDomain::ifAverageGreaterOrEqual)
        .Field("ifAverageLesser", &AverageGreaterMiniDomain::ifAverageLesser)
        .Field("threshhold", &AverageGreaterMiniDomain::threshhold);
    registry.Register<AverageLesserMiniDomain>("AverageLesserMiniDomain")
        .Field("ifAverageLessOrEqual", &AverageLesserMiniDomain::ifAverageLessOrEqual)
        .Field("ifAverageGreater", &AverageLesserMiniDomain::ifAverageGreater)
        .Field("threshhold", &AverageLesserMiniDomain::threshhold);
    using ByValue = IncreaseAccourdingToCardsValueMiniDomain;
    registry.Register<ByValue>("IncreaseAccourdingToCardsValueMiniDomain")
        .Field("SafeCardValue", &ByValue::SafeCardValue)
        .Field("LowCardValue", &ByValue::LowCardValue)
        .Field("MiddleCardValue", &ByValue::MiddleCardValue)
        .Field("HighCardValue", &ByValue::HighCardValue)
        .Field("WinningCardValue", &ByValue::WinningCardValue);
    using ByCount = ModifyByNumberOfCardsMiniDomain;
    registry.Register<ByCount>("ModifyByNumberOfCardsMiniDomain")
        .Field("numberOfWinningCardsGreater", &ByCount::numberOfWinningCardsGreater)
        .Field("numberOfWinningCardsTrueValue", &ByCount::numberOfWinningCardsTrueValue)
        .Field("numberOfWinningCardsFalseValue", &ByCount::numberOfWinningCardsFalseValue)
        .Field("numberOfHighCardsGreater", &ByCount::numberOfHighCardsGreater)
        .Field("numberOfHighCardsTrueValue", &ByCount::numberOfHighCardsTrueValue)
        .Field("numberOfHighCardsFalseValue", &ByCount::numberOfHighCardsFalseValue)
        .Field("numberOfMiddleCardsGreater", &ByCount::numberOfMiddleCardsGreater)
        .Field("numberOfMiddleCardsTrueValue", &ByCount::numberOfMiddleCardsTrueValue)
        .Field("numberOfMiddleCardsFalseValue", &ByCount::numberOfMiddleCardsFalseValue)
        .Field("numberOfLowCardsGreater", &ByCount::numberOfLowCardsGreater)
        .Field("numberOfLowCardsTrueValue", &ByCount::numberOfLowCardsTrueValue)
        .Field("numberOfLowCardsFalseValue", &ByCount::numberOfLowCardsFalseValue)
        .Field("numberOfSafeCardsGreater", &ByCount::numberOfSafeCardsGreater)
        .Field("numberOfSafeCardsTrueValue", &ByCount::numberOfSafeCardsTrueValue)
        .Field("numberOfSafeCardsFalseValue", &ByCount::numberOfSafeCardsFalseValue);
    using BySuit = ModifySuitByCardMiniObjective;
    // The winning-card field starts with a small letter, unlike its counterpart in
    // IncreaseAccourdingToCardsValueMiniDomain. The suit must be a real one, as this class gives
    // None no meaning of its own.
    registry.Register<BySuit>("ModifySuitByCardMiniObjective")
        .Field("testSuit", &BySuit::testSuit, FieldRule::RealSuit)
        .Field("SupportedValue", &BySuit::SupportedValue)
        .Field("NotSupportedValue", &BySuit::NotSupportedValue)
        .Field("SafeCardValue", &BySuit::SafeCardValue)
        .Field("LowCardValue", &BySuit::LowCardValue)
        .Field("MiddleCardValue", &BySuit::MiddleCardValue)
        .Field("HighCardValue", &BySuit::HighCardValue)
        .Field("winningCardValue", &BySuit::winningCardValue);
    using InSuit = SuitContainsNumberOfMiniDomain;
    // TestingSuit goes without the RealSuit rule because None is a working choice that widens the
    // count to all suits.
    registry.Register<InSuit>("SuitContainsNumberOfMiniDomain")
        .Field("TestingSuit", &InSuit::TestingSuit)
        .Field("NumberOfSafeCards", &InSuit::NumberOfSafeCards)
        .Field("SafeTrue", &InSuit::SafeTrue)
        .Field("SafeFalse", &InSuit::SafeFalse)
        .Field("NumberOfLowCards", &InSuit::NumberOfLowCards)
        .Field("LowTrue", &InSuit::LowTrue)
        .Field("LowFalse", &InSuit::LowFalse)
        .Field("NumberOfMiddleCards", &InSuit::NumberOfMiddleCards)
        .Field("MiddleTrue", &InSuit::MiddleTrue)
        .Field("MiddleFalse", &InSuit::MiddleFalse)
        .Field("NumberOfHighCards", &InSuit::NumberOfHighCards)
        .Field("HighTrue", &InSuit::HighTrue)
        .Field("HighFalse", &InSuit::HighFalse)
        .Field("NumberOfWinningCards", &InSuit::NumberOfWinningCards)
        .Field("WinningTrue", &InSuit::WinningTrue)
        .Field("WinningFalse", &InSuit::WinningFalse);
}

}  // namespace oudiro

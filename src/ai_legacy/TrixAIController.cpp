/*
 * Makes a legacy computer seat's decisions: the contract to choose, the cards to declare and the
 * card to play. Contracts are rated from the hand, and setDomains turns the ratings into a
 * selection. In trick contracts each playable card gets a weight from a simulated rest of the
 * trick, filters thin the list, and LightestWeight picks. FastNonTrixCard does this on card bits
 * and getNonTrixCard card by card, and both must agree. Trix turns score the runs of held cards
 * instead. Calls share scratch lists and kept hand bits, so one controller cannot serve two
 * threads at once.
 */
#include "ai_legacy/TrixAIController.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "cards/HeldCards.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/Eat.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPile.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

// Contract-value bands, compared as single-precision floats.
constexpr float Band1 = 5.0923076f;
constexpr float Band2 = 7.0307693f;
constexpr float Band3 = 8.969231f;
constexpr float Band4 = 10.907692f;
constexpr float TrixBand1 = 5.1f;
constexpr float TrixBand2 = 7.1f;
constexpr float TrixBand3 = 9.0f;
constexpr float TrixBand4 = 11.0f;

constexpr CardSuit FourSuits[] = {CardSuit::Hearts, CardSuit::Spades, CardSuit::Diamonds, CardSuit::Clubs};
constexpr Card KingOfHearts{CardRank::King, CardSuit::Hearts};
constexpr Card QueenOfHearts{CardRank::Queen, CardSuit::Hearts};
constexpr Card AceOfHearts{CardRank::Ace, CardSuit::Hearts};

// The two is 0 and the ace 12. The bit masks and the distances below count on this order without
// gaps.
int32_t RankOf(CardRank rank) {
    return static_cast<int32_t>(rank);
}
int32_t RankOf(const Card& card) {
    return RankOf(card.Rank);
}

bool Has(const std::vector<Card>& cards, const Card& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

bool Has(const std::vector<Domains>& domains, Domains domain) {
    return std::find(domains.begin(), domains.end(), domain) != domains.end();
}

// A played card stays in the seat's hand with a flag set, so holding a card is not enough.
bool HoldsUnplayed(const LegacyPlayer& seat, const Card& card) {
    return seat.HasCard(card) && !seat.IsCardPlayed(card);
}

bool IsForceComplex(const TrixOptions& options) {
    return options.isComplexEnabled && options.isForceComplexEnabled && !options.isFastTrixEnabled;
}

// A lower index wins between equal ratings. getPriority lists the contracts in the same order, so
// the two have to change together.
int32_t PriorityIndex(Domains domain) {
    switch (domain) {
        case Domains::King:
            return 0;
        case Domains::Diamonds:
            return 1;
        case Domains::Queens:
            return 2;
        case Domains::Eats:
            return 3;
        default:
            return 4;
    }
}

bool QueenDeclared(const Game_Trix& game, CardSuit suit) {
    switch (suit) {
        case CardSuit::Hearts:
            return game.HQDeclared();
        case CardSuit::Spades:
            return game.SQDeclared();
        case CardSuit::Diamonds:
            return game.DQDeclared();
        case CardSuit::Clubs:
            return game.CQDeclared();
        default:
            return false;
    }
}

Declares SuperQueenOf(CardSuit suit) {
    switch (suit) {
        case CardSuit::Hearts:
            return Declares::SuperHQ;
        case CardSuit::Spades:
            return Declares::SuperSQ;
        case CardSuit::Diamonds:
            return Declares::SuperDQ;
        case CardSuit::Clubs:
            return Declares::SuperCQ;
        default:
            return Declares::Nothing;
    }
}

// Aimed at the seat by someone else, or made by the seat itself.
bool HasSuper(const TrixPlayer& player, Declares super) {
    if (std::find(player.superDeclaresToMe.begin(), player.superDeclaresToMe.end(), super) !=
        player.superDeclaresToMe.end())
        return true;
    return player.declares.has_value() && player.declares->DidDeclare(super);
}

const TrixPlayer* NextSeat(const TrixPlayer& seat, const Game_Trix& game) {
    return game.AsTrixPlayer(seat.next());
}

Game_Trix& GameOf(const TrixPlayer& player) {
    if (player.game == nullptr) throw std::logic_error("seat " + player.ToString() + " belongs to no game");
    return *player.game;
}

const std::vector<Card> EmptyColumn;

}  // namespace

// ---- The driver's questions ----

DeclareParams TrixAIController::getAIDeclare(TrixPlayer& thePlayer, const TrixOptions& theOptions,
                                             TrixGameCore*) {
    return getAIDeclare(thePlayer, theOptions, GameOf(thePlayer));
}

// Takes the first source that can answer: the places the driver keeps, then its written-out list,
// then the rules themselves. The order saves work and is not meant to change the card.
std::optional<Card> TrixAIController::getAICard(TrixPlayer& player, TrixGameCore* core) {
    const Game_Trix& game = GameOf(player);
    // The list the driver has just read for this turn is the rules' answer; asked again, they
    // would give the same.
    // While the driver keeps the list as places of the hand, a trick turn of two or more cards
    // reads them from there rather than have the list written out.
    if (uint64_t places = 0; core != nullptr && core->TurnPendingPlaces(player, places) &&
                             (places & (places - 1)) != 0 && !game.isTrixGame()) {
        // `places & (places - 1)` clears the lowest bit, so it is non-zero exactly when two or
        // more places are set: 0110 leaves 0100, while 0100 leaves 0. One word has 64 places, so
        // the buffer cannot overflow. A single place goes on to the paths below.
        std::array<Card, 64>& cards = placeScratch;
        size_t n = 0;
        // Takes the places from the lowest bit up, so the cards come in dealt order. The order
        // matters because the first of several equal cards is the one chosen.
        for (; places != 0; places &= places - 1)
            cards[n++] = player.cards[static_cast<size_t>(std::countr_zero(places))];
        Card choice;
        // Without an answer from the bit form, the turn goes on as if no places had been offered.
        if (FastNonTrixCard(player, game, std::span<const Card>(cards.data(), n), choice)) return choice;
    }
    if (const CardBundle* turn = core != nullptr ? core->TurnPlayableCards(player) : nullptr)
        return ChooseCard(player, game, *turn);
    return getAICard(player, game);
}

Card TrixAIController::getAICard(const TrixPlayer& player, const Game_Trix& game) const {
    CardBundle& playable = playableScratch;
    game.PlayableCards(player, playable);
    return ChooseCard(player, game, playable);
}

Card TrixAIController::ChooseCard(const TrixPlayer& player, const Game_Trix& game,
                                  const CardBundle& playable) const {
    // A seat to move must have a playable card, so an empty list is an error of the caller and
    // throws. A single card is played without any scoring.
    if (playable.empty()) throw std::logic_error("no playable card for seat " + player.ToString());
    if (playable.size() == 1) return playable.front();
    if (game.isTrixGame()) {
        // The hand is written out afresh from the unplayed cards; the buffer still holds the cards
        // of an earlier turn and has to be cleared first.
        CardBundle& hand = handScratch;
        hand.clear();
        player.ForEachCardInHand([&](const Card& c) { hand.push_back(c); });
        return getTrixCard(playable, hand, game).value_or(playable.front());
    }
    Card choice;
    // `choice` is set only when the bit form answers true. When it declines, the same rules run
    // card by card.
    if (FastNonTrixCard(player, game, playable, choice)) return choice;
    return getNonTrixCard(player, game).value_or(playable.front());
}

// ---- Contract choice ----

std::vector<CardSuit> TrixAIController::getCutSuits(const TrixPlayer& player) {
    std::array<bool, 4> held{};
    player.ForEachCardInHand([&](const Card& c) {
        // NotSet has the value -1, which the cast makes huge, so one comparison turns away both it
        // and the jokers before they can index the array.
        if (static_cast<uint32_t>(c.Suit) <= 3) held[static_cast<size_t>(c.Suit)] = true;
    });
    std::vector<CardSuit> cut;
    for (CardSuit suit : FourSuits)
        if (!held[static_cast<size_t>(suit)]) cut.push_back(suit);
    return cut;
}

std::vector<CardSuit> TrixAIController::getCutSuits(const std::vector<Card>& cardInHand) {
    std::vector<CardSuit> cut;
    for (CardSuit suit : FourSuits)
        if (std::none_of(cardInHand.begin(), cardInHand.end(), [&](const Card& c) { return c.Suit == suit; }))
            cut.push_back(suit);
    return cut;
}

// Rank plus 2 gives the face value, 2 for the two up to 14 for the ace: a two, a seven and a king
// average 22 / 3, about 7.33. With no matching card the answer is 0, which the rating bands read
// as the lowest average there is.
float TrixAIController::calcCardsAverageValue(const TrixPlayer& thePlayer, std::optional<CardSuit> suit) {
    int32_t sum = 0, count = 0;
    thePlayer.ForEachCardInHand([&](const Card& c) {
        if (suit && c.Suit != *suit) return;
        sum += RankOf(c) + 2;
        ++count;
    });
    return count == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(count);
}

TrixAIController::DomainValues TrixAIController::getDomainValues(const DomainSelector& theSelector,
                                                                 const TrixPlayer& thePlayer) const {
    // The average and the empty suits are the same for each contract, so they are worked out once
    // for the whole rating.
    const float CAV = calcCardsAverageValue(thePlayer);
    const std::vector<CardSuit> cutSuits = getCutSuits(thePlayer);
    DomainValues values;
    for (Domains domain : *theSelector.selectableDomains)
        values.insert(domain, getDomainValue(domain, thePlayer, CAV, cutSuits));
    return values;
}

// Ratings run from -1, a contract to avoid, to 3, the best. A value outside the five contracts is
// rated -1 too.
int32_t TrixAIController::getDomainValue(Domains domain, const TrixPlayer& thePlayer, float CAV,
                                         const std::vector<CardSuit>& cutSuits) const {
    switch (domain) {
        case Domains::King:
            return getKingValue(thePlayer, CAV, cutSuits);
        case Domains::Queens:
            return getQueensValue(thePlayer, CAV, cutSuits);
        case Domains::Diamonds:
            return getDiamondsValue(thePlayer, CAV);
        case Domains::Eats:
            return getEatsValue(thePlayer, CAV);
        case Domains::Trix:
            return getTrixValue(thePlayer, CAV);
    }
    return -1;
}

int32_t TrixAIController::getKingValue(const TrixPlayer& thePlayer, float CAV,
                                       const std::vector<CardSuit>& cutSuits) {
    // `high` tells whether the king or the ace of hearts is held, and `c` counts the hearts up to
    // the queen that can be played in their place. With the king, four lower hearts, no empty suit
    // and an average of 5.0, the rating is 3; with three lower hearts it is 2.
    bool high = false;
    int32_t c = 0;
    thePlayer.ForEachCardInHand([&](const Card& card) {
        high = high || card == KingOfHearts || card == AceOfHearts;
        if (card.Suit == CardSuit::Hearts && card.Rank <= CardRank::Queen) ++c;
    });
    if (high && c <= 1) return -1;
    // An empty suit gives chances to discard, so the hand is rated as if its average were one
    // lower.
    const float v = cutSuits.empty() ? CAV : CAV - 1.0f;
    if (v > Band4) return -1;
    if (v <= Band1) return !high ? 3 : (c > 3 ? 3 : 2);
    if (v <= Band2) return !high ? 2 : (c == 3 ? 1 : 2);
    if (v <= Band3) return 1;
    return 0;
}

int32_t TrixAIController::getQueensValue(const TrixPlayer& thePlayer, float CAV,
                                         const std::vector<CardSuit>& cutSuits) {
    // Per suit: whether its queen, king or ace is held, and its cards but the queen and the ace.
    std::array<bool, 4> guards{};
    // A king counts both as a guard and among the others, while the queen and the ace count as
    // guards alone.
    std::array<int32_t, 4> others{};
    thePlayer.ForEachCardInHand([&](const Card& card) {
        const auto suit = static_cast<uint32_t>(card.Suit);
        if (suit > 3) return;
        if (card.Rank == CardRank::Queen || card.Rank == CardRank::King || card.Rank == CardRank::Ace)
            guards[suit] = true;
        if (card.Rank != CardRank::Queen && card.Rank != CardRank::Ace) ++others[suit];
    });
    const float v = cutSuits.empty() ? CAV : CAV - 1.0f;
    if (v > Band4) return -1;
    int shortSuits = 0;
    bool allLong = true;
    // Suits without a queen, king or ace are not judged. A suit with just the queen and king of
    // spades has one other card, the king, and is short. One short suit limits the rating to 0,
    // and two make it -1.
    for (CardSuit suit : FourSuits) {
        const bool guarded = guards[static_cast<size_t>(suit)];
        if (!guarded) continue;
        const int32_t n = others[static_cast<size_t>(suit)];
        if (n < 2) ++shortSuits;
        if (n < 3) allLong = false;
    }
    if (shortSuits > 1) return -1;
    if (shortSuits == 1) return 0;
    // The top rating also needs at least three other cards in each guarded suit; a hand with no
    // guarded suit passes this test.
    if (v <= Band1 && allLong) return 3;
    if (v <= Band2) return 2;
    if (v <= Band3) return 1;
    return 0;
}

// The diamonds' own average picks the band, and the average of the whole hand then shifts the two
// best bands by one. A hand without diamonds averages 0 here and lands in the best band.
int32_t TrixAIController::getDiamondsValue(const TrixPlayer& thePlayer, float CAV) {
    const float d = calcCardsAverageValue(thePlayer, CardSuit::Diamonds);
    if (d <= Band1) return CAV <= Band3 ? 3 : 2;
    if (d <= Band2) return CAV <= Band3 ? 2 : 1;
    if (d <= Band3) return 1;
    if (d <= Band4) return 0;
    return -1;
}

int32_t TrixAIController::getEatsValue(const TrixPlayer&, float CAV) {
    if (CAV <= Band1) return 3;
    if (CAV <= Band2) return 2;
    if (CAV <= Band3) return 1;
    if (CAV <= Band4) return 0;
    return -1;
}

// Reads the average the other way round from the trick contracts, since high cards help here: an
// average of 12 is rated 3, while Eats rates it -1.
int32_t TrixAIController::getTrixValue(const TrixPlayer&, float CAV) {
    if (CAV <= TrixBand1) return -1;
    if (CAV <= TrixBand2) return 0;
    if (CAV <= TrixBand3) return 1;
    if (CAV <= TrixBand4) return 2;
    return 3;
}

// A contract the selector refuses is simply not chosen (the driver then falls back to the forced
// choice); a declaration it refuses simply adds nothing.
void TrixAIController::getAIDomain(DomainSelector& theSelector, TrixPlayer& thePlayer,
                                   const TrixOptions& theOptions) {
    const std::vector<Domains>& selectable = *theSelector.selectableDomains;
    // With one contract left there is nothing to rate.
    if (selectable.size() == 1) {
        static_cast<void>(theSelector.AddDomain(selectable.front()));
        return;
    }
    // When complex contracts are forced and Trix is gone, all the others are taken together
    // without a rating. While Trix can still be chosen, setDomains decides between it and the
    // rest.
    if (IsForceComplex(theOptions) && !Has(selectable, Domains::Trix)) {
        static_cast<void>(theSelector.AddAllNonTrixDomains());
        return;
    }
    setDomains(theSelector, getDomainValues(theSelector, thePlayer), theOptions);
}

void TrixAIController::setDomains(DomainSelector& theSelector, const DomainValues& domainValues,
                                  const TrixOptions& theOptions) {
    const int32_t* trix = domainValues.TryGet(Domains::Trix);
    if (IsForceComplex(theOptions)) {
        // Here the choice is Trix alone or all the other contracts at once. Trix is taken when the
        // others average below 1 or below its own rating: an average of 1 against a Trix rating of
        // 2 chooses Trix.
        const int32_t average = GetAverageForForceComplex(domainValues);
        if (trix != nullptr && (average < 1 || average < *trix))
            static_cast<void>(theSelector.AddDomain(Domains::Trix));
        else
            static_cast<void>(theSelector.AddAllNonTrixDomains());
        return;
    }
    auto all = [&](int32_t value) {
        return std::all_of(domainValues.begin(), domainValues.end(),
                           [&](const auto& e) { return e.second == value; });
    };
    // Equal ratings of 0 decide nothing, so the fixed priority picks. When every rating is -1,
    // Trix is preferred if it can be chosen, although the priority puts it last.
    if (all(0)) {
        static_cast<void>(theSelector.AddDomain(getPriority(domainValues.Keys())));
        return;
    }
    if (all(-1)) {
        static_cast<void>(
            theSelector.AddDomain(trix != nullptr ? Domains::Trix : getPriority(domainValues.Keys())));
        return;
    }
    // This has to come before the search for the highest rating, because Trix loses ties there and
    // another contract rated 3 would be chosen instead.
    if (trix != nullptr && *trix == 3) {
        static_cast<void>(theSelector.AddDomain(Domains::Trix));
        return;
    }
    const std::optional<DomainValue> highest = getHighestDomainValue(domainValues);
    if (!highest) return;
    // Several contracts are combined only around a trick contract rated 2 or 3; in all other cases
    // the highest one is played alone.
    if (theOptions.isComplexEnabled && !theOptions.isFastTrixEnabled && highest->first != Domains::Trix &&
        highest->second >= 2) {
        // The selection below erases what it takes, so it works on a copy. Trix is not combined
        // with others, and contracts rated below 1 are left out.
        DomainValues working = domainValues;
        working.erase(Domains::Trix);
        for (Domains domain : working.Keys())
            if (working.at(domain) < 1) working.erase(domain);
        const int32_t* eats = working.TryGet(Domains::Eats);
        // Eats needs a rating of at least 2 to join another contract, where the others need 1.
        if (highest->first != Domains::Eats && eats != nullptr && *eats <= 1) working.erase(Domains::Eats);
        std::vector<Domains> selected;
        setDomainsForComplex(selected, highest, working);
        static_cast<void>(theSelector.AddDomains(selected));
        return;
    }
    static_cast<void>(theSelector.AddDomain(highest->first));
}

Domains TrixAIController::getPriority(const std::vector<Domains>& DomainsToCallOn) {
    for (Domains domain : {Domains::King, Domains::Diamonds, Domains::Queens, Domains::Eats})
        if (Has(DomainsToCallOn, domain)) return domain;
    return Domains::Trix;
}

// The mean leaves Trix out and is cut toward zero: ratings of 2, 1, 1 and 1 give 5 / 4 = 1. With
// no other contract rated, the answer is 0.
int32_t TrixAIController::GetAverageForForceComplex(const DomainValues& domainValues) {
    int32_t sum = 0, count = 0;
    for (const auto& [domain, value] : domainValues) {
        if (domain == Domains::Trix) continue;
        sum += value;
        ++count;
    }
    if (count == 0 || sum == 0) return 0;
    return sum / count;
}

std::optional<TrixAIController::DomainValue> TrixAIController::getHighestDomainValue(
    const DomainValues& domainValues) {
    std::optional<DomainValue> best;
    for (const auto& entry : domainValues) {
        // Equal ratings are settled by PriorityIndex, so the result does not depend on the order
        // of the entries. Empty values give no contract.
        if (!best || entry.second > best->second ||
            (entry.second == best->second && PriorityIndex(entry.first) < PriorityIndex(best->first)))
            best = entry;
    }
    return best;
}

void TrixAIController::setDomainsForComplex(std::vector<Domains>& selectedDomains,
                                            std::optional<DomainValue> highDomain,
                                            DomainValues& domainValues) {
    // Ends the recursion once no rated contract is left.
    if (!highDomain) return;
    selectedDomains.push_back(highDomain->first);
    // Erased before the recursion goes on, so no contract is taken twice and each call leaves
    // fewer to choose from.
    domainValues.erase(highDomain->first);
    // A rating of 3 pulls in two further choices, 2 pulls in one, and 1 none. From King 3, Queens
    // 2 and Diamonds 1, the first call takes Queens, which takes Diamonds, and the second call
    // finds nothing left. It has to look up the highest again, as the first call has used up
    // entries.
    if (highDomain->second == 3) {
        setDomainsForComplex(selectedDomains, getHighestDomainValue(domainValues), domainValues);
        setDomainsForComplex(selectedDomains, getHighestDomainValue(domainValues), domainValues);
    } else if (highDomain->second == 2) {
        setDomainsForComplex(selectedDomains, getHighestDomainValue(domainValues), domainValues);
    }
}

// ---- Declarations ----

DeclareParams TrixAIController::getAIDeclare(TrixPlayer& thePlayer, const TrixOptions& theOptions,
                                             const Game_Trix& game) const {
    DeclareParams params(&thePlayer, game.kingdom.currentDomains);
    // With declaring switched off the answer is a set of parameters without any declaration.
    if (!theOptions.isDeclaringEnabled) return params;
    // Per suit the unplayed cards up to the jack, and the hearts up to the queen.
    SuitCounts upToJack;
    int32_t heartsUpToQueen = 0;
    thePlayer.ForEachCardInHand([&](const Card& c) {
        if (static_cast<uint32_t>(c.Suit) <= 3 && c.Rank <= CardRank::Jack) ++upToJack[c.Suit];
        if (c.Suit == CardSuit::Hearts && c.Rank <= CardRank::Queen) ++heartsUpToQueen;
    });
    const std::vector<Domains>& domains = game.kingdom.currentDomains;
    // The king itself is not counted, so six lower hearts have to be unplayed beside it before it
    // is declared.
    if (Has(domains, Domains::King) && thePlayer.haveK && heartsUpToQueen > 5)
        static_cast<void>(params.AddDeclare(Declares::NormalK));
    if (!Has(domains, Domains::Queens)) return params;
    const struct {
        CardSuit suit;
        bool held;
        Declares declare;
    } queens[] = {{CardSuit::Clubs, thePlayer.haveCQ, Declares::NormalCQ},
                  {CardSuit::Diamonds, thePlayer.haveDQ, Declares::NormalDQ},
                  {CardSuit::Hearts, thePlayer.haveHQ, Declares::NormalHQ},
                  {CardSuit::Spades, thePlayer.haveSQ, Declares::NormalSQ}};
    // A held queen is declared with at least six unplayed cards of her suit up to the jack. The
    // king and the ace do not count, since they do not lie below her.
    for (const auto& q : queens)
        if (q.held && upToJack[q.suit] >= 6) static_cast<void>(params.AddDeclare(q.declare));
    return params;
}

// ---- Trick contracts ----

int32_t TrixAIController::getCardScore(std::optional<Card> card, const TrixOptions& options,
                                       const Game_Trix& game, const TrixPlayer& player) {
    // No card scores 0, so a caller can pass on the result of a search that found nothing.
    if (!card) return 0;
    const auto& multipliers = game.kingdom.currentDomainMultipliers;
    int32_t score = 0;
    // TryGet gives null for a contract that is not being played, and the card then scores nothing
    // for it.
    if (const int32_t* m = multipliers.TryGet(Domains::King); m != nullptr && *card == KingOfHearts) {
        int32_t k = options.kingScore;
        if (options.isDeclaringEnabled) {
            // Both factors apply when both hold. With a king score of 70, a declare factor of 2
            // and a super factor of 2, the king counts 280 before the contract's own multiplier.
            if (game.KDeclared()) k *= options.declareMultiplier;
            if (HasSuper(player, Declares::SuperK)) k *= options.superDeclareMultiplier;
        }
        score = k * *m;
    }
    if (const int32_t* m = multipliers.TryGet(Domains::Queens);
        m != nullptr && card->Rank == CardRank::Queen) {
        int32_t q = options.queensScore;
        if (options.isDeclaringEnabled) {
            if (QueenDeclared(game, card->Suit)) q *= options.declareMultiplier;
            // A super declaration depends on who takes the card, so the same queen can score
            // differently for two players.
            if (HasSuper(player, SuperQueenOf(card->Suit))) q *= options.superDeclareMultiplier;
        }
        score += q * *m;
    }
    // Added to what is there already: when both contracts are on, the queen of diamonds scores as
    // a queen and as a diamond.
    if (const int32_t* m = multipliers.TryGet(Domains::Diamonds);
        m != nullptr && card->Suit == CardSuit::Diamonds)
        score += *m * options.DiamondScore;
    return score;
}

int32_t TrixAIController::getEatScore(const Eat& eat, const TrixOptions& options, const Game_Trix& game,
                                      const TrixPlayer& player) {
    int32_t sum = 0;
    for (const Card& c : eat.cards) sum += getCardScore(c, options, game, player);
    return sum;
}

TrixAIController::CardWeights TrixAIController::getCardsWeight(const TrixPlayer& player,
                                                               const Game_Trix& game) const {
    const Eat& eat = game.currentEat();
    // The points on the table are the same for each playable card, so they are summed once. They
    // are scored for `player`, whoever takes the trick in the end.
    const int32_t eatScore = eat.cards.empty() ? 0 : getEatScore(eat, game.options, game, player);
    CardWeights weights;
    for (const Card& card : game.PlayableCards(player))
        weights.emplace_back(card, getCardWeight(card, player, game, eatScore));
    return weights;
}

int32_t TrixAIController::getCardWeight(const Card& card, const TrixPlayer& player, const Game_Trix& game,
                                        int32_t eatScore) const {
    const TrixOptions& options = game.options;
    const int32_t s = eatScore + getCardScore(card, options, game, player) +
                      (game.HasDomain(Domains::Eats) ? options.eatScore : 0);
    // The seat counts as the taker until its card proves to be off the led suit or lower than the
    // winning card. Then the seat that holds the winning card is the taker, and that card is the
    // one to beat.
    const TrixPlayer* taker = &player;
    Card high = card;
    const Eat& eat = game.currentEat();
    if (eat.eatSuit != CardSuit::NotSet) {
        const std::optional<Card> winning = eat.GetEatingCard();
        if (winning && (card.Suit != eat.eatSuit || card.Rank < winning->Rank)) {
            taker = game.AsTrixPlayer(eat.GetEatingPlayer());
            high = *winning;
        }
    }
    // The number is that of the next seat to play, counted from 1: with two cards on the table
    // this seat is the third and the next one the fourth. The call may replace `taker`, so the
    // sign below must be worked out after it.
    const int32_t a = simulateRmainingPlayers(high, taker, NextSeat(player, game),
                                              static_cast<int32_t>(eat.cards.size()) + 2, options, game);
    // Points the seat would take itself count as they are, and points another seat takes are
    // negated. A trick worth 10 weighs 10 if kept and -10 if given away, which is why the lowest
    // weight is the best card.
    return taker == &player ? s + a : -(s + a);
}

int32_t TrixAIController::simulateRmainingPlayers(Card highCard, const TrixPlayer*& eatingPlayer,
                                                  const TrixPlayer* currentPlayer, int32_t playerNum,
                                                  const TrixOptions& options, const Game_Trix& game) const {
    // Player 2 leaves three seats to play and player 4 leaves one; the maximum keeps the count at
    // 0 for a number above 5.
    const int32_t toPlay = std::max(playerNum, 5) - playerNum;
    // Reads `eatingPlayer` at the moment of the call, so a super declaration counts for whoever
    // holds the trick by then.
    auto score = [&](const std::optional<Card>& card) {
        return getCardScore(card, options, game, *eatingPlayer);
    };
    auto find = [](const std::vector<Card>& cards, const Card& wanted) -> std::optional<Card> {
        if (Has(cards, wanted)) return wanted;
        return std::nullopt;
    };
    int32_t sum = 0;
    const TrixPlayer* seat = currentPlayer;
    for (int32_t i = 0; i < toPlay && seat != nullptr; ++i, seat = NextSeat(*seat, game)) {
        // One pass over the unplayed hand in dealt order: the cards of the suit, and the first king
        // of hearts, queen and diamond for a seat that cannot follow.
        std::vector<Card>& suited = suitedScratch;
        // The buffer is shared by all seats of the loop and by later calls, so each seat starts by
        // emptying it.
        suited.clear();
        std::optional<Card> kingOfHearts, firstQueen, firstDiamond;
        seat->ForEachCardInHand([&](const Card& c) {
            if (c.Suit == highCard.Suit) suited.push_back(c);
            if (!kingOfHearts && c == KingOfHearts) kingOfHearts = c;
            if (!firstQueen && c.Rank == CardRank::Queen) firstQueen = c;
            if (!firstDiamond && c.Suit == CardSuit::Diamonds) firstDiamond = c;
        });
        int32_t a = 0;
        if (!suited.empty()) {
            std::vector<Card>& lower = lowerScratch;
            lower.clear();
            for (const Card& c : suited)
                if (c.Rank < highCard.Rank) lower.push_back(c);
            if (lower.empty()) {
                // Every card of the suit is higher: it has to take, and it takes as high as the
                // points already on offer make worth it, up to its third card.
                std::stable_sort(suited.begin(), suited.end(),
                                 [](const Card& x, const Card& y) { return x.Rank < y.Rank; });
                // The new taker has to be set before its cards are scored, as the score depends on
                // the seat that takes them.
                eatingPlayer = seat;
                for (size_t k = 0; k < suited.size() && k < 3; ++k) {
                    // Goes on to the next higher card only while the last one scored and was not
                    // worth just a plain diamond. With the queen and king of spades over a jack,
                    // and queens scoring, the queen gives points, so the king is tried, scores 0
                    // and ends the climb: the seat plays the king and keeps the queen.
                    if (k > 0 && !(a > 0 && a != options.DiamondScore)) break;
                    highCard = suited[k];
                    a = score(suited[k]);
                }
            } else if (highCard.Suit == CardSuit::Hearts) {
                // Under a higher heart the seat gets rid of its king if that scores, and otherwise
                // of its queen. A card that is not held scores 0, so the next one is tried.
                a = score(find(lower, KingOfHearts));
                if (a == 0) a = score(find(lower, QueenOfHearts));
            } else if (highCard.Suit == CardSuit::Diamonds) {
                a = score(find(lower, Card(CardRank::Queen, CardSuit::Diamonds)));
                // `lower` is still in dealt order, so this is the first dealt diamond below the
                // winning card.
                if (a == 0) a = score(lower.front());
            } else {
                // In spades and clubs just the queen can score, so nothing else is looked for.
                a = score(find(lower, Card(CardRank::Queen, highCard.Suit)));
            }
        } else {
            // A seat that cannot follow throws the king of hearts, else a queen, else a diamond.
            // Each is tried only if the one before scored 0, be it not held or not worth points in
            // this contract.
            a = score(kingOfHearts);
            if (a == 0 && firstQueen) a = score(firstQueen);
            if (a == 0 && firstDiamond) a = score(firstDiamond);
        }
        sum += a;
    }
    return sum;
}

// Looks into the real hands of the other seats, so a card counts as out from the moment it is
// dealt until it is played.
bool TrixAIController::HeldByOther(const Card& card, const TrixPlayer& player) const {
    return std::any_of(players.begin(), players.end(),
                       [&](const TrixPlayer* p) { return p != &player && HoldsUnplayed(*p, card); });
}

// Both bounds are included, and a caller leaves one side open with INT32_MIN or INT32_MAX. Below a
// nine, whose rank is 7, the range ends at 6.
int32_t TrixAIController::CountOthers(const TrixPlayer& player, CardSuit suit, int32_t minRank,
                                      int32_t maxRank) const {
    int32_t count = 0;
    for (const TrixPlayer* p : players) {
        if (p == &player) continue;
        p->ForEachCardInHand([&](const Card& c) {
            if (c.Suit == suit && RankOf(c) >= minRank && RankOf(c) <= maxRank) ++count;
        });
    }
    return count;
}

TrixAIController::SuitCounts TrixAIController::getNumUnseesSuits(const TrixPlayer& player) const {
    SuitCounts counts;
    for (const TrixPlayer* p : players) {
        if (p == &player) continue;
        p->ForEachCardInHand([&](const Card& c) { ++counts[c.Suit]; });
    }
    return counts;
}

int32_t TrixAIController::getNumUnseesOfSuit(CardSuit suit, const TrixPlayer& player) const {
    return CountOthers(player, suit, INT32_MIN, INT32_MAX);
}

TrixAIController::SuitCounts TrixAIController::getSuitPriority(const TrixPlayer& player,
                                                               const Game_Trix& game) const {
    SuitCounts priority;
    if (game.HasDomain(Domains::King)) {
        // Hearts are marked when the seat holds the king, or the ace while the king is still in
        // another hand. A marked suit is led later, as LightestWeight prefers the lower number
        // between equal weights.
        const bool guarded = HoldsUnplayed(player, KingOfHearts) ||
                             (HoldsUnplayed(player, AceOfHearts) && !isCardSeen(KingOfHearts, player));
        priority[CardSuit::Hearts] = guarded ? 1 : 0;
    }
    if (game.HasDomain(Domains::Queens)) {
        // Adds to the mark the king may have left, so hearts can reach 2 when both contracts are
        // on.
        for (CardSuit suit : FourSuits) {
            const Card queen(CardRank::Queen, suit);
            if (HoldsUnplayed(player, queen))
                priority[suit] += 1;
            else if ((HoldsUnplayed(player, Card(CardRank::Ace, suit)) ||
                      HoldsUnplayed(player, Card(CardRank::King, suit))) &&
                     !isCardSeen(queen, player))
                priority[suit] += 1;
        }
    }
    return priority;
}

bool TrixAIController::isCardSeen(const Card& crd, const TrixPlayer& player, const Game_Trix* game) const {
    // Given a game, a declared queen or king of hearts counts as seen even while another seat
    // still holds it. Without one, only the hands decide; getSuitPriority asks in that way and the
    // guard rule with the game.
    if (game != nullptr) {
        if (crd.Rank == CardRank::Queen && QueenDeclared(*game, crd.Suit)) return true;
        if (crd == KingOfHearts && game->KDeclared()) return true;
    }
    // Held by the seat, or already played: no other hand has it.
    return !HeldByOther(crd, player);
}

int32_t TrixAIController::getNumUnseenBelow(const Card& crd, const TrixPlayer& player) const {
    return CountOthers(player, crd.Suit, INT32_MIN, RankOf(crd) - 1);
}

int32_t TrixAIController::getNumUnseenAbove(const Card& crd, const TrixPlayer& player) const {
    return CountOthers(player, crd.Suit, RankOf(crd) + 1, INT32_MAX);
}

bool TrixAIController::isPlayerCutting(CardSuit suit, const LegacyPlayer& player) {
    bool holds = false;
    player.ForEachCardInHand([&](const Card& c) { holds = holds || c.Suit == suit; });
    return !holds;
}

int32_t TrixAIController::getNumCutters(CardSuit suit, const TrixPlayer& player, int32_t numPlayers) const {
    int32_t count = 0;
    const LegacyPlayer* seat = player.next();
    // Looks at no more than `numPlayers` seats after this one, and stops early at a gap or when
    // the round comes back to the player.
    for (int32_t i = 0; i < numPlayers && seat != nullptr && seat != &player; ++i, seat = seat->next())
        if (isPlayerCutting(suit, *seat)) ++count;
    return count;
}

int32_t TrixAIController::getNumCutters(const Eat* eat, const TrixPlayer& player) const {
    if (eat == nullptr || eat->cards.empty()) return 0;
    // Three others play besides this seat, so one card on the table leaves two to follow.
    return getNumCutters(eat->eatSuit, player, 3 - static_cast<int32_t>(eat->cards.size()));
}

int32_t TrixAIController::getNumNonCutters(const Eat* eat, const TrixPlayer& player) const {
    // A lead answers 0 here too. In DropScoringCardsWithLowerOut the comparison with the cards
    // still out then holds as soon as one lower card is out.
    if (eat == nullptr || eat->cards.empty()) return 0;
    return (3 - static_cast<int32_t>(eat->cards.size())) - getNumCutters(eat, player);
}

namespace {

using CardWeights = TrixAIController::CardWeights;

void RemoveWeight(CardWeights& weights, const Card& card) {
    weights.erase(
        std::remove_if(weights.begin(), weights.end(), [&](const auto& w) { return w.first == card; }),
        weights.end());
}

bool IsWeighted(const CardWeights& weights, const Card& card) {
    return std::any_of(weights.begin(), weights.end(), [&](const auto& w) { return w.first == card; });
}

// The penalty-guard rule for a seat following the led suit, over whichever form of the hands the
// turn reads: `holds(card)` tells the seat's unplayed cards, `seen(card)` the cards seen with the
// declared ones.
template <class Holds, class Seen>
void KeepGuardsOf(CardWeights& weights, CardSuit led, bool hasKing, bool hasQueens, bool notAllCut,
                  const Holds& holds, const Seen& seen) {
    // With hearts led in a king contract, the ace of hearts is given up when the king may still
    // fall under it. `weights.size() > 1` keeps one card to play, and `notAllCut` leaves the ace
    // in when no later seat can follow the suit.
    if (led == CardSuit::Hearts && hasKing) {
        if (hasQueens) {
            // With queens scoring as well, the ace goes only if the seat holds neither the king
            // nor the queen itself and at least one of the two is still unseen.
            if (!holds(QueenOfHearts) && !holds(KingOfHearts) && IsWeighted(weights, AceOfHearts) &&
                weights.size() > 1 && (!seen(KingOfHearts) || !seen(QueenOfHearts)) && notAllCut)
                RemoveWeight(weights, AceOfHearts);
        } else if (!seen(KingOfHearts) && IsWeighted(weights, AceOfHearts) && weights.size() > 1 &&
                   notAllCut) {
            RemoveWeight(weights, AceOfHearts);
        }
    } else if (hasQueens) {
        const Card ace(CardRank::Ace, led), king(CardRank::King, led);
        // In the other cases the ace and king of the led suit are given up while its queen is
        // unseen. The list must hold a guard and some other card too, so removing both guards
        // cannot empty it.
        const bool hasGuard = IsWeighted(weights, ace) || IsWeighted(weights, king);
        const bool onlyGuards = std::all_of(weights.begin(), weights.end(),
                                            [&](const auto& w) { return w.first == ace || w.first == king; });
        if (hasGuard && !onlyGuards && !seen(Card(CardRank::Queen, led)) && notAllCut) {
            RemoveWeight(weights, ace);
            RemoveWeight(weights, king);
        }
    }
}

}  // namespace

namespace {

// A deck card as a bit: 16 bits a suit, the rank's bit within them (its short form).
bool IsDeckCard(const Card& c) {
    return static_cast<uint32_t>(c.Suit) <= 3 && static_cast<uint32_t>(c.Rank) <= 12;
}
// Needs a card that passes IsDeckCard, as any other could shift outside the 64 bits. The two of
// spades is bit 16, the first bit of the second suit.
uint64_t BitOf(const Card& c) {
    return uint64_t(1) << c.ToShort();
}
// The ranks of one suit; none for a suit no deck card has.
uint32_t SuitBits(uint64_t cards, CardSuit suit) {
    const auto s = static_cast<uint32_t>(suit);
    if (s > 3) return 0;
    return static_cast<uint32_t>(cards >> (16 * s)) & 0xFFFFu;
}
// The ranks set in a suit's bits (std::popcount is a library call on the baseline instruction set).
int32_t CountRanks(uint32_t ranks) {
    // Sums neighbouring bits in pairs, then in fours, then in bytes, and needs a value of at most
    // 16 bits. Of 1011 the first step makes the pair counts 1 and 2, and the second adds them to
    // 3.
    ranks = ranks - ((ranks >> 1) & 0x5555u);
    ranks = (ranks & 0x3333u) + ((ranks >> 2) & 0x3333u);
    ranks = (ranks + (ranks >> 4)) & 0x0F0Fu;
    return static_cast<int32_t>((ranks + (ranks >> 8)) & 0x1Fu);
}
// Rank 3 gives 0111, the ranks 0 to 2. The ends are handled apart, since a shift by a negative
// count is undefined.
uint32_t RanksBelow(int32_t rank) {
    if (rank <= 0) return 0;
    if (rank >= 16) return 0xFFFFu;
    return (1u << rank) - 1;
}
constexpr uint32_t QueenBit = 1u << static_cast<int32_t>(CardRank::Queen);
constexpr uint32_t KingBit = 1u << static_cast<int32_t>(CardRank::King);

// The counts of the four suits, made whole (by suit value + 1: NotSet, Hearts, Spades, Diamonds,
// Clubs, Jokers): zeroed first and then set, they cost a string store at every turn.
TrixAIController::SuitCounts CountsBySuit(int32_t hearts, int32_t spades, int32_t diamonds, int32_t clubs) {
    return TrixAIController::SuitCounts{{0, hearts, spades, diamonds, clubs, 0}};
}

// Per suit of card bits, the number of cards, in the suit's 16 bits.
uint64_t SuitLaneCounts(uint64_t cards) {
    cards = cards - ((cards >> 1) & 0x5555555555555555u);
    cards = (cards & 0x3333333333333333u) + ((cards >> 2) & 0x3333333333333333u);
    cards = (cards + (cards >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    // Each suit ends with its count alone in its 16 bits. Counts of several hands can then be
    // added in one step without one suit running into the next.
    return (cards + (cards >> 8)) & 0x00FF00FF00FF00FFu;
}

}  // namespace

// One seat's hand as card bits, kept by the controller between turns: where each dealt card sits
// as a card bit is read again only when the hand's stamp moves, the unplayed cards only when the
// played flags move.
struct LegacyHandBits {
    const TrixPlayer* seat = nullptr;
    uint64_t unplayed = 0;
    uint64_t suitCounts = 0;  // SuitLaneCounts of unplayed
    int32_t count = 0;

    // False for a hand the bits cannot stand for (a repeated card, a joker, more than 64 cards,
    // played flags that do not match the cards).
    bool Read(const TrixPlayer& player) {
        seat = &player;
        const HeldCards& cards = player.cards;
        const PlayedFlags& played = player.areCardsPlayed;
        const uint64_t word = played.FirstWord();
        const size_t flags = played.size();
        // No two hands, nor two contents of one, share a stamp: an equal one is the hand read before.
        if (stamp == cards.Stamp() && playedWord == word && flagCount == flags) return valid;
        // The played flags and the places of the cards each fill one 64-bit word, so a longer hand
        // is refused.
        const size_t n = cards.size();
        playedWord = word;
        flagCount = flags;
        if (n != flags || n > bitAt.size()) {
            stamp = 0;  // no hand has stamp 0: the cards are read again next time
            return valid = false;
        }
        if (stamp != cards.Stamp()) {
            stamp = cards.Stamp();
            deckCards = true;
            queenAt = diamondAt = 0;
            // With no places known, the comparison below sees each unplayed card as new and looks
            // all of them up. For a hand already played out, these zeros are the answer.
            unplayedAt = unplayed = suitCounts = 0;
            count = 0;
            uint64_t held = 0;
            for (size_t i = 0; i < n; ++i) {
                const Card& c = cards[i];
                // The refusal is remembered with the stamp, so an unchanged hand is turned away on
                // later turns without reading its cards again.
                if (!IsDeckCard(c) || (held & BitOf(c)) != 0) {
                    deckCards = false;
                    break;
                }
                held |= BitOf(c);
                bitAt[i] = static_cast<uint8_t>(c.ToShort());
                if (c.Rank == CardRank::Queen) queenAt |= uint64_t(1) << i;
                if (c.Suit == CardSuit::Diamonds) diamondAt |= uint64_t(1) << i;
            }
        }
        if (!deckCards) return valid = false;
        // Turns the played flags into the places of unplayed cards, cut to the length of the hand.
        // Sixty-four cards need a case of their own, as a shift by 64 is undefined.
        const uint64_t at = ~word & (n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1);
        if (at != unplayedAt) {
            // Between two turns a hand only loses the cards played since: only those are looked up.
            const bool onlyPlayed = (at & ~unplayedAt) == 0;
            // From places 1110 to 1010 just place 0100 is looked up, and its card's bit is
            // cleared. If a place has come back, the bits are built anew from all places.
            uint64_t changed = onlyPlayed ? unplayedAt & ~at : at;
            uint64_t bits = 0;
            for (; changed != 0; changed &= changed - 1)
                bits |= uint64_t(1) << bitAt[static_cast<size_t>(std::countr_zero(changed))];
            unplayed = onlyPlayed ? unplayed & ~bits : bits;
            unplayedAt = at;
            suitCounts = SuitLaneCounts(unplayed);
            // Folds the four suit counts into the lowest 16 bits, which the mask then isolates.
            count = static_cast<int32_t>(
                (suitCounts + (suitCounts >> 16) + (suitCounts >> 32) + (suitCounts >> 48)) & 0xFFFFu);
        }
        return valid = true;
    }
    bool Holds(const Card& c) const { return (unplayed & BitOf(c)) != 0; }
    // The first unplayed queen, diamond, and diamond among `ranks`, in dealt order.
    std::optional<Card> FirstQueen() const { return FirstAt(unplayedAt & queenAt); }
    std::optional<Card> FirstDiamond() const { return FirstAt(unplayedAt & diamondAt); }
    // Dealt order decides here, not rank, so the places are walked and each card is checked
    // against `ranks`.
    std::optional<Card> FirstDiamondOf(uint32_t ranks) const {
        for (uint64_t at = unplayedAt & diamondAt; at != 0; at &= at - 1) {
            const Card c = Card::FromShort(bitAt[static_cast<size_t>(std::countr_zero(at))]);
            if ((ranks & (1u << RankOf(c))) != 0) return c;
        }
        return std::nullopt;
    }

private:
    // Places are dealt positions, so the lowest set bit is the card dealt first. `bitAt` turns it
    // back into a card.
    std::optional<Card> FirstAt(uint64_t places) const {
        if (places == 0) return std::nullopt;
        return Card::FromShort(bitAt[static_cast<size_t>(std::countr_zero(places))]);
    }
    // What was read: the hand's stamp and its played flags, and the answer.
    uint64_t stamp = 0;
    uint64_t playedWord = 0;
    size_t flagCount = 0;
    bool valid = false;
    bool deckCards = false;  // four suits only, no card twice
    // The places in dealt order of the unplayed cards, the queens and the diamonds.
    uint64_t unplayedAt = 0, queenAt = 0, diamondAt = 0;
    std::array<uint8_t, 64> bitAt{};  // by place, the card's bit
};

// Both need the kept hand bits' type complete.
TrixAIController::TrixAIController(const std::vector<TrixPlayer*>& ThePlayers) : players(ThePlayers) {}
TrixAIController::~TrixAIController() = default;

namespace {

using HandView = LegacyHandBits;

// Every seat of the list for one turn.
struct TableView {
    static constexpr size_t MaxSeats = 4;  // a Trix table; a longer list goes card by card
    // The controller's kept bits of each seat.
    std::array<const HandView*, MaxSeats> hands;
    size_t size = 0;

    bool Read(const std::vector<TrixPlayer*>& seats, std::vector<LegacyHandBits>& kept) {
        if (seats.size() > MaxSeats) return false;
        // The list grows in one step before the first pointer is taken; growing it later would
        // move the elements `hands` points at.
        if (kept.size() < seats.size()) kept.resize(seats.size());
        for (const TrixPlayer* p : seats) {
            // A refused seat leaves the view partly filled, so the caller must not use it after
            // false.
            if (p == nullptr || !kept[size].Read(*p)) return false;
            hands[size] = &kept[size];
            ++size;
        }
        return true;
    }
    // Per suit, the unplayed cards of every seat but `player` (in SuitCounts form).
    TrixAIController::SuitCounts OthersBySuit(const TrixPlayer& player) const {
        // Adds the packed counts of all suits at once. At most four hands of 16 ranks a suit are
        // summed, so no suit overflows into its neighbour.
        uint64_t lanes = 0;
        for (size_t i = 0; i < size; ++i)
            if (hands[i]->seat != &player) lanes += hands[i]->suitCounts;
        return CountsBySuit(static_cast<int32_t>(lanes & 0xFFFFu),
                            static_cast<int32_t>((lanes >> 16) & 0xFFFFu),
                            static_cast<int32_t>((lanes >> 32) & 0xFFFFu), static_cast<int32_t>(lanes >> 48));
    }
    int32_t IndexOf(const LegacyPlayer* seat) const {
        // A seat's number is its place in the list once the game is set up.
        if (seat == nullptr) return -1;
        // The hint is checked against the view before it is used; a wrong or negative number goes
        // on to the search.
        if (const auto hint = static_cast<size_t>(seat->seatingIndex);
            hint < size && hands[hint]->seat == seat)
            return static_cast<int32_t>(hint);
        for (size_t i = 0; i < size; ++i)
            if (hands[i]->seat == seat) return static_cast<int32_t>(i);
        return -1;
    }
    // The unplayed cards among `ranks` of `suit` in the hands of every seat but `player`.
    int32_t CountOthers(const TrixPlayer& player, CardSuit suit, uint32_t ranks) const {
        int32_t n = 0;
        for (size_t i = 0; i < size; ++i)
            if (hands[i]->seat != &player) n += CountRanks(SuitBits(hands[i]->unplayed, suit) & ranks);
        return n;
    }
    bool HeldByOther(const Card& card, const TrixPlayer& player) const {
        // The bit counterpart of the controller's own HeldByOther, over the hands read for this
        // turn.
        for (size_t i = 0; i < size; ++i)
            if (hands[i]->seat != &player && hands[i]->Holds(card)) return true;
        return false;
    }
};

// getCardScore for the seats of a view, with each seat's king and queen values read once.
class ScoreTable {
public:
    // Has to give the same points as getCardScore, so a change of the scoring belongs in both. The
    // table keeps pointers into the game's multipliers and a reference to the view, and so serves
    // a single turn.
    ScoreTable(const Game_Trix& game, const TableView& view) : game(game), view(view) {
        const auto& multipliers = game.kingdom.currentDomainMultipliers;
        // TryGet of the three scoring contracts, in one pass over the few entries.
        const int32_t* m = nullptr;
        for (const auto& entry : multipliers) {
            if (entry.first == Domains::King)
                king = &entry.second;
            else if (entry.first == Domains::Queens)
                queens = &entry.second;
            else if (entry.first == Domains::Diamonds)
                m = &entry.second;
        }
        if (king != nullptr) scoring |= BitOf(KingOfHearts);
        // The factor copies the queen's bit into the 16 bits of each suit, giving bits 10, 26, 42
        // and 58.
        if (queens != nullptr) scoring |= uint64_t(QueenBit) * 0x0001000100010001u;
        if (m != nullptr) {
            diamonds = true;
            diamondPart = *m * game.options.DiamondScore;
            scoring |= uint64_t(0xFFFFu) << (16 * static_cast<int32_t>(CardSuit::Diamonds));
        }
    }

    // `card` is a deck card.
    int32_t Of(const Card& card, int32_t seat) {
        // Most cards score nothing in a contract: one bit test answers for them.
        if ((scoring & BitOf(card)) == 0) return 0;
        int32_t score = 0;
        if (king != nullptr && card == KingOfHearts) score = Seat(seat).king;
        if (queens != nullptr && card.Rank == CardRank::Queen)
            score += Seat(seat).queens[static_cast<size_t>(static_cast<int32_t>(card.Suit))];
        if (diamonds && card.Suit == CardSuit::Diamonds) score += diamondPart;
        return score;
    }

    // Of for a diamond other than the queen, whoever takes it.
    int32_t PlainDiamond() const { return diamonds ? diamondPart : 0; }

private:
    // Only the values of the table's contracts are set and read.
    struct Values {
        int32_t king;
        std::array<int32_t, 4> queens;
    };

    const Values& Seat(int32_t index) {
        Values& v = seats[static_cast<size_t>(index)];
        // One bit per seat marks its values as read. Values of a contract that is not played stay
        // unset even then, which is why Of tests `king` and `queens` before it uses them.
        const uint32_t bit = 1u << static_cast<uint32_t>(index);
        if ((read & bit) != 0) return v;
        read |= bit;
        const TrixOptions& options = game.options;
        const TrixPlayer& player = *view.hands[static_cast<size_t>(index)]->seat;
        if (king != nullptr) {
            int32_t k = options.kingScore;
            if (options.isDeclaringEnabled) {
                if (game.KDeclared()) k *= options.declareMultiplier;
                if (HasSuper(player, Declares::SuperK)) k *= options.superDeclareMultiplier;
            }
            v.king = k * *king;
        }
        if (queens != nullptr) {
            for (CardSuit suit : FourSuits) {
                int32_t q = options.queensScore;
                if (options.isDeclaringEnabled) {
                    if (QueenDeclared(game, suit)) q *= options.declareMultiplier;
                    if (HasSuper(player, SuperQueenOf(suit))) q *= options.superDeclareMultiplier;
                }
                v.queens[static_cast<size_t>(static_cast<int32_t>(suit))] = q * *queens;
            }
        }
        return v;
    }

    const Game_Trix& game;
    const TableView& view;
    const int32_t* king = nullptr;
    const int32_t* queens = nullptr;
    uint64_t scoring = 0;  // the bits of the cards that may score
    bool diamonds = false;
    int32_t diamondPart = 0;
    // Per seat a bit once its values are read: the values are left unset until then, as a table
    // is made at every turn and most turns read one or two seats.
    uint32_t read = 0;
    std::array<Values, TableView::MaxSeats> seats;
};

}  // namespace

bool TrixAIController::FastNonTrixCard(const TrixPlayer& player, const Game_Trix& game,
                                       std::span<const Card> playable, Card& choice) const {
    // An answer of false means that the bits cannot stand for this table, and the caller then runs
    // the card-by-card form. `choice` is written just before each return of true, so it is
    // untouched otherwise.
    TableView view;
    if (!view.Read(players, handCache)) return false;
    const int32_t me = view.IndexOf(&player);
    if (me < 0) return false;
    const HandView& mine = *view.hands[static_cast<size_t>(me)];
    const Eat& eat = game.currentEat();
    // Cards on the table become bits further down, so a card outside the deck has to be refused
    // here.
    for (const Card& c : eat.cards)
        if (!IsDeckCard(c)) return false;
    // The playable cards are cards of the seat's hand, which the view has read as deck cards.
    const TrixOptions& options = game.options;
    // HasDomain of the three contracts read here, in one pass.
    bool hasKing = false, hasQueens = false, hasEats = false;
    for (const Domains domain : game.kingdom.currentDomains) {
        hasKing = hasKing || domain == Domains::King;
        hasQueens = hasQueens || domain == Domains::Queens;
        hasEats = hasEats || domain == Domains::Eats;
    }
    ScoreTable scores(game, view);
    // A seat outside the view is asked for its cards directly, so the count of cutters stays right
    // for it.
    auto cutting = [&](CardSuit suit, const LegacyPlayer& seat) {
        const int32_t i = view.IndexOf(&seat);
        return i < 0 ? isPlayerCutting(suit, seat)
                     : SuitBits(view.hands[static_cast<size_t>(i)]->unplayed, suit) == 0;
    };
    // getNumCutters over the seats after this one, for a trick already led.
    auto cutters = [&]() {
        if (eat.cards.empty()) return 0;
        const int32_t numPlayers = 3 - static_cast<int32_t>(eat.cards.size());
        int32_t count = 0;
        const LegacyPlayer* seat = player.next();
        for (int32_t i = 0; i < numPlayers && seat != nullptr && seat != &player; ++i, seat = seat->next())
            if (cutting(eat.eatSuit, *seat)) ++count;
        return count;
    };
    // The counterpart of isCardSeen: `withDeclared` stands for passing the game there.
    auto seen = [&](const Card& card, bool withDeclared) {
        if (withDeclared) {
            if (card.Rank == CardRank::Queen && QueenDeclared(game, card.Suit)) return true;
            if (card == KingOfHearts && game.KDeclared()) return true;
        }
        return !view.HeldByOther(card, player);
    };

    // The weights, as getCardsWeight and simulateRmainingPlayers make them.
    int32_t eatScore = 0;
    // Scored for this seat whoever takes the trick, as getCardsWeight does.
    for (const Card& c : eat.cards) eatScore += scores.Of(c, me);
    const int32_t eatsBonus = hasEats ? options.eatScore : 0;
    const int32_t playerNum = static_cast<int32_t>(eat.cards.size()) + 2;
    // At most three seats are left to play, so `chain` has room for all of them.
    const int32_t toPlay = std::max(playerNum, 5) - playerNum;
    // The seats still to play, and the one after them, as places in the view: a seat the view
    // does not hold is one the game does not either, and the card-by-card form answers for it.
    std::array<int32_t, 4> chain{};
    int32_t chainSize = 0;
    for (const LegacyPlayer* seat = player.next(); seat != nullptr; seat = seat->next()) {
        const int32_t at = view.IndexOf(seat);
        if (at < 0) return false;
        // Tested after the lookup on purpose: the seat that follows the last one to play has to be
        // in the view as well.
        if (chainSize >= toPlay) break;
        chain[static_cast<size_t>(chainSize++)] = at;
    }
    // The points the seats still to play add to a trick held by `high` of the seat at `eating`,
    // which ends as the trick's taker.
    auto playOut = [&](Card high, int32_t& eating) {
        int32_t sum = 0;
        for (int32_t i = 0; i < chainSize; ++i) {
            const HandView& hand = *view.hands[static_cast<size_t>(chain[static_cast<size_t>(i)])];
            // `high` is a deck card here (the trick's and the playable ones were checked).
            const uint32_t suited =
                static_cast<uint32_t>(hand.unplayed >> (16 * static_cast<uint32_t>(high.Suit))) & 0xFFFFu;
            int32_t a = 0;
            if (suited != 0) {
                // Keeps the ranks below the winning card: for a nine, rank 7, the mask is 127,
                // ranks 0 to 6. Zero means the seat has only higher cards of the suit and must
                // take the trick.
                const uint32_t lower = suited & ((1u << RankOf(high)) - 1);
                if (lower == 0) {
                    eating = chain[static_cast<size_t>(i)];
                    uint32_t rest = suited;
                    // Clearing the lowest bit steps to the next higher card, which replaces the
                    // sort of the card-by-card form. The rule for stopping is the same.
                    for (int32_t k = 0; k < 3 && rest != 0; ++k, rest &= rest - 1) {
                        if (k > 0 && !(a > 0 && a != options.DiamondScore)) break;
                        high = Card(static_cast<CardRank>(std::countr_zero(rest)), high.Suit);
                        a = scores.Of(high, eating);
                    }
                } else if (high.Suit == CardSuit::Hearts) {
                    if ((lower & KingBit) != 0) a = scores.Of(KingOfHearts, eating);
                    if (a == 0 && (lower & QueenBit) != 0) a = scores.Of(QueenOfHearts, eating);
                } else if (high.Suit == CardSuit::Diamonds) {
                    if ((lower & QueenBit) != 0)
                        a = scores.Of(Card(CardRank::Queen, CardSuit::Diamonds), eating);
                    // Every diamond but the queen scores alike: the hand is searched in dealt order
                    // only when the queen is among them, having scored nothing.
                    if (a == 0)
                        a = (lower & QueenBit) == 0 ? scores.PlainDiamond()
                                                    : scores.Of(*hand.FirstDiamondOf(lower), eating);
                } else if ((lower & QueenBit) != 0) {
                    a = scores.Of(Card(CardRank::Queen, high.Suit), eating);
                }
            } else {
                // Keeps the order king of hearts, first dealt queen, first dealt diamond, each
                // tried only if the one before scored nothing.
                if (hand.Holds(KingOfHearts)) a = scores.Of(KingOfHearts, eating);
                if (a == 0)
                    if (const std::optional<Card> queen = hand.FirstQueen()) a = scores.Of(*queen, eating);
                if (a == 0)
                    if (const std::optional<Card> diamond = hand.FirstDiamond())
                        a = scores.Of(*diamond, eating);
            }
            sum += a;
        }
        return sum;
    };
    const std::optional<Card> winning =
        eat.eatSuit != CardSuit::NotSet ? eat.GetEatingCard() : std::optional<Card>();
    // A card that does not take the trick leaves it to the card that holds it: every such card
    // plays out the same, so that play-out is done once a turn.
    bool underRead = false;
    int32_t underEating = 0, underSum = 0;
    // Reuses the list of earlier turns. A return of false can leave it half filled, which does no
    // harm since it is cleared here before each use.
    CardWeights& weights = weightsScratch;
    weights.clear();
    for (const Card& card : playable) {
        const int32_t s = eatScore + scores.Of(card, me) + eatsBonus;
        // Without a led suit there is no winning card, so no card of a leading seat is ever under
        // one.
        const bool under = winning && (card.Suit != eat.eatSuit || card.Rank < winning->Rank);
        int32_t eating = me;
        int32_t sum = 0;
        if (under && underRead) {
            eating = underEating;
            sum = underSum;
        } else {
            Card high = card;
            if (under) {
                eating = view.IndexOf(eat.GetEatingPlayer());
                if (eating < 0) return false;
                high = *winning;
            }
            sum = playOut(high, eating);
            if (under) {
                underRead = true;
                underEating = eating;
                underSum = sum;
            }
        }
        // The sign follows getCardWeight: positive when the trick stays with this seat, negative
        // when another seat takes it.
        weights.emplace_back(card, eating == me ? s + sum : -(s + sum));
    }

    const SuitCounts availability = view.OthersBySuit(player);
    // The suits' priorities, made whole as the counts above are.
    int32_t kingGuard = 0;
    if (hasKing) {
        // Declarations are left out here, because getSuitPriority also asks without the game.
        const bool guarded =
            mine.Holds(KingOfHearts) || (mine.Holds(AceOfHearts) && !seen(KingOfHearts, false));
        kingGuard = guarded ? 1 : 0;
    }
    auto queenGuard = [&](CardSuit suit) {
        if (!hasQueens) return 0;
        const Card queen(CardRank::Queen, suit);
        if (mine.Holds(queen)) return 1;
        return (mine.Holds(Card(CardRank::Ace, suit)) || mine.Holds(Card(CardRank::King, suit))) &&
                       !seen(queen, false)
                   ? 1
                   : 0;
    };
    const SuitCounts priority =
        CountsBySuit(kingGuard + queenGuard(CardSuit::Hearts), queenGuard(CardSuit::Spades),
                     queenGuard(CardSuit::Diamonds), queenGuard(CardSuit::Clubs));
    const bool leading = eat.cards.empty();
    // When no other seat can follow any of the leads, the first playable card is led and the later
    // rules are skipped.
    if (leading && !KeepLeadsOthersCanFollow(weights, availability)) {
        choice = weights.front().first;
        return true;
    }

    // The guard and scoring rules look ahead to seats that still follow. The last seat, with three
    // cards on the table, skips them and goes straight to the weights.
    const bool middleSeat = eat.cards.size() == 1 || eat.cards.size() == 2;
    const bool followsSuit = middleSeat && std::any_of(weights.begin(), weights.end(), [&](const auto& w) {
                                 return w.first.Suit == eat.eatSuit;
                             });
    if (followsSuit && (hasKing || hasQueens)) {
        // KeepPenaltyGuards.
        const CardSuit led = eat.eatSuit;
        const int32_t following = 3 - static_cast<int32_t>(eat.cards.size());
        // When all later seats are out of the led suit, their cards cannot fall under a high one,
        // and the guards may stay.
        const bool notAllCut = cutters() != following;
        KeepGuardsOf(
            weights, led, hasKing, hasQueens, notAllCut, [&](const Card& c) { return mine.Holds(c); },
            [&](const Card& c) { return seen(c, true); });
    }
    if (leading || followsSuit) {
        // DropScoringCardsWithLowerOut.
        uint64_t scoring = 0;
        size_t scoringCount = 0;
        for (const auto& [card, weight] : weights) {
            const int32_t cs = scores.Of(card, me);
            // A card worth exactly one plain diamond is not treated as a scoring card in this
            // rule.
            if (cs != 0 && cs != options.DiamondScore) {
                scoring |= BitOf(card);
                ++scoringCount;
            }
        }
        // With no scoring card there is nothing to drop, and with scoring cards alone nothing else
        // would be left to play. Past this test at least one other card stays, so LightestWeight
        // gets a list that is not empty.
        if (scoringCount != 0 && scoringCount != weights.size()) {
            const int32_t nonCutters =
                eat.cards.empty() ? 0 : (3 - static_cast<int32_t>(eat.cards.size())) - cutters();
            // The cards to drop are gathered first and erased after the loop, as erasing inside it
            // would disturb the walk.
            uint64_t drop = 0;
            for (const auto& [card, weight] : weights) {
                if (weight >= 0 || (scoring & BitOf(card)) == 0) continue;
                const CardRank rank = card.Rank;  // clang cannot capture a structured binding
                const bool outranked = std::any_of(eat.cards.begin(), eat.cards.end(),
                                                   [rank](const Card& c) { return c.Rank > rank; });
                const int32_t below = view.CountOthers(player, card.Suit, RanksBelow(RankOf(card)));
                // For a queen, rank 10, the mask leaves the ranks from 11 up, the king and the
                // ace.
                const int32_t above =
                    view.CountOthers(player, card.Suit, 0xFFFFu & ~RanksBelow(RankOf(card) + 1));
                if (!outranked && below >= 1 && nonCutters < below + above) drop |= BitOf(card);
            }
            if (drop != 0)
                std::erase_if(weights, [&](const auto& w) { return (drop & BitOf(w.first)) != 0; });
        }
    }
    // The same test as PlaysHigh, on the count read with the bits.
    bool playHigh = mine.count >= nonTrixPlayLowThresholdEndOfGame;
    if (playHigh && hasEats)
        playHigh = game.options.cardsToDeal - mine.count >= nonTrixPlayLowThresholdStartOfGame - 1;
    choice = LightestWeight(weights, leading, eat.eatSuit, availability, priority, playHigh);
    return true;
}

// Runs the rules card by card for tables the bits cannot stand for. Each step has a counterpart in
// FastNonTrixCard, in the same order, and a change to one has to be made in the other.
std::optional<Card> TrixAIController::getNonTrixCard(const TrixPlayer& player, const Game_Trix& game) const {
    CardWeights weights = getCardsWeight(player, game);
    if (weights.empty()) return std::nullopt;
    const SuitCounts availability = getNumUnseesSuits(player);
    const SuitCounts priority = getSuitPriority(player, game);
    const Eat& eat = game.currentEat();
    const bool leading = eat.cards.empty();
    // Comes before the other filters, which would otherwise judge leads that nobody can follow.
    if (leading && !KeepLeadsOthersCanFollow(weights, availability)) return weights.front().first;

    const bool middleSeat = eat.cards.size() == 1 || eat.cards.size() == 2;
    const bool followsSuit = middleSeat && std::any_of(weights.begin(), weights.end(), [&](const auto& w) {
                                 return w.first.Suit == eat.eatSuit;
                             });
    if (followsSuit) KeepPenaltyGuards(weights, player, game);
    if (leading || followsSuit) DropScoringCardsWithLowerOut(weights, player, game);
    return LightestWeight(weights, leading, eat.eatSuit, availability, priority, PlaysHigh(player, game));
}

bool TrixAIController::KeepLeadsOthersCanFollow(CardWeights& weights, const SuitCounts& availability) {
    auto followable = [&](const auto& w) { return availability[w.first.Suit] != 0; };
    // Asked before anything is erased: false leaves the list as it was, and true leaves at least
    // one card in it.
    if (std::none_of(weights.begin(), weights.end(), followable)) return false;
    weights.erase(
        std::remove_if(weights.begin(), weights.end(), [&](const auto& w) { return !followable(w); }),
        weights.end());
    return true;
}

void TrixAIController::KeepPenaltyGuards(CardWeights& weights, const TrixPlayer& player,
                                         const Game_Trix& game) const {
    const bool hasKing = game.HasDomain(Domains::King);
    const bool hasQueens = game.HasDomain(Domains::Queens);
    // Without the king or the queens in play no high card has anything to guard against.
    if (!hasKing && !hasQueens) return;
    const Eat& eat = game.currentEat();
    const CardSuit led = eat.eatSuit;
    const int32_t following = 3 - static_cast<int32_t>(eat.cards.size());
    const bool notAllCut = getNumCutters(&eat, player) != following;
    // Passes the game to isCardSeen, so a declared king or queen counts as seen in this rule.
    KeepGuardsOf(
        weights, led, hasKing, hasQueens, notAllCut, [&](const Card& c) { return HoldsUnplayed(player, c); },
        [&](const Card& c) { return isCardSeen(c, player, &game); });
}

void TrixAIController::DropScoringCardsWithLowerOut(CardWeights& weights, const TrixPlayer& player,
                                                    const Game_Trix& game) const {
    const TrixOptions& options = game.options;
    std::vector<Card> scoring;
    for (const auto& [card, weight] : weights) {
        const int32_t cs = getCardScore(card, options, game, player);
        if (cs != 0 && cs != options.DiamondScore) scoring.push_back(card);
    }
    // Ends here unless scoring and other cards are mixed, so the removals below cannot empty the
    // list.
    if (scoring.empty() || scoring.size() == weights.size()) return;
    const Eat& eat = game.currentEat();
    const int32_t nonCutters = getNumNonCutters(&eat, player);
    std::vector<Card> drop;
    for (const auto& [card, weight] : weights) {
        // Looks only at scoring cards that the simulation hands to another seat; a card the seat
        // would take itself already has a weight that speaks against it.
        if (weight >= 0 || !Has(scoring, card)) continue;
        const CardRank rank = card.Rank;  // clang cannot capture a structured binding
        const bool outranked =
            std::any_of(eat.cards.begin(), eat.cards.end(), [rank](const Card& c) { return c.Rank > rank; });
        const int32_t below = getNumUnseenBelow(card, player);
        const int32_t above = getNumUnseenAbove(card, player);
        // A scoring card is held back if nothing on the table beats it, a lower card of its suit
        // is out, and fewer seats follow than cards of the suit are out. With two seats following,
        // two lower cards and one higher, 2 < 3 holds and the card is dropped.
        if (!outranked && below >= 1 && nonCutters < below + above) drop.push_back(card);
    }
    for (const Card& card : drop) RemoveWeight(weights, card);
}

// High cards break ties while the hand is still long. In an Eats contract the seat must also have
// played enough cards, and `cardsToDeal - held` is the number it has played.
bool TrixAIController::PlaysHigh(const TrixPlayer& player, const Game_Trix& game) const {
    const int32_t held = player.GetActualCardCount();
    if (held < nonTrixPlayLowThresholdEndOfGame) return false;
    if (game.HasDomain(Domains::Eats))
        return game.options.cardsToDeal - held >= nonTrixPlayLowThresholdStartOfGame - 1;
    return true;
}

Card TrixAIController::LightestWeight(const CardWeights& weights, bool leading, CardSuit led,
                                      const SuitCounts& availability, const SuitCounts& priority,
                                      bool playHigh) {
    auto beats = [&](const Card& c, const Card& best) {
        // Between equal weights a lead goes first to the suit with less to fear, then to the suit
        // with fewer cards in other hands, and last by rank, where `playHigh` picks the direction.
        if (leading) {
            if (priority[c.Suit] != priority[best.Suit]) return priority[c.Suit] < priority[best.Suit];
            if (availability[c.Suit] != availability[best.Suit])
                return availability[c.Suit] < availability[best.Suit];
            return playHigh ? c.Rank > best.Rank : c.Rank < best.Rank;
        }
        if (c.Suit != led) {
            // A seat that cannot follow discards from the suit with the fewest cards out, and the
            // highest card of it.
            if (availability[c.Suit] != availability[best.Suit])
                return availability[c.Suit] < availability[best.Suit];
            return c.Rank > best.Rank;
        }
        return c.Rank > best.Rank;
    };
    // Needs at least one entry; the filters before it are built to leave one.
    const std::pair<Card, int32_t>* best = &weights.front();
    for (const auto& entry : weights) {
        // Both comparisons are strict, so cards that tie in everything leave the earlier one in
        // place.
        if (entry.second < best->second || (entry.second == best->second && beats(entry.first, best->first)))
            best = &entry;
    }
    return best->first;
}

// ---- Trix layout ----

// The held cards of a Trix turn as rank bits per suit. Every answer below depends only on which
// cards are held, so a hand of distinct deck cards (every dealt hand) is read from these; any
// other hand (`exact` false) is read card by card.
struct TrixAIController::HandRanks {
    std::array<uint32_t, 4> ranks{};
    bool exact = true;

    explicit HandRanks(const CardBundle& cards) {
        for (const Card& c : cards) {
            const uint32_t bit = 1u << RankOf(c);
            if (!IsDeckCard(c) || (ranks[static_cast<size_t>(c.Suit)] & bit) != 0) {
                // The bits read so far stay as they are and mean nothing; `exact` has to be tested
                // before `ranks` is used.
                exact = false;
                return;
            }
            ranks[static_cast<size_t>(c.Suit)] |= bit;
        }
    }
    // Asks about the card as well, because it may lie outside the deck even when the hand does
    // not.
    bool Reads(const Card& card) const { return exact && IsDeckCard(card); }
    uint32_t Of(const Card& card) const { return ranks[static_cast<size_t>(card.Suit)]; }
};

namespace {

// The seat's unplayed cards of the card's suit beyond it, moving away from it (above or below),
// as their number and getDistances over them, read in one pass: the run steps away one rank after
// another, so its distance is its far end's, plus one for each two on the way down.
struct Run {
    // The number of cards in the run, without the card it starts from.
    int32_t size = 0;
    int32_t distance = 0;
};

template <class Ranks>
Run RunFrom(const Card& card, const CardBundle& cardsInHand, const Ranks& hand, bool above) {
    Run run;
    const int32_t r = RankOf(card);
    if (hand.Reads(card)) {
        const uint32_t suit = hand.Of(card);
        // Both masks leave out the card itself: upward clears the ranks 0 to r, downward keeps 0
        // to r - 1. From a ten, rank 8, a queen and an ace above give size 2 and distance 12 - 8 =
        // 4. From a five, rank 3, a three and a two below give size 2 and distance 3 - 0 + 1 = 4.
        const uint32_t beyond = above ? suit & ~((2u << r) - 1) : suit & ((1u << r) - 1);
        run.size = CountRanks(beyond);
        if (beyond == 0) return run;
        // The two is rank 0: it is among the lower cards exactly when bit 0 is.
        run.distance = above ? (31 - std::countl_zero(beyond)) - r
                             : r - std::countr_zero(beyond) + static_cast<int32_t>(beyond & 1u);
        return run;
    }
    // Starts at the card itself, so a run without cards ends with distance 0, as in the bit form.
    int32_t far = r;
    for (const Card& c : cardsInHand) {
        if (c.Suit != card.Suit) continue;
        const int32_t cr = RankOf(c);
        if (above ? cr <= r : cr >= r) continue;
        ++run.size;
        if (above) {
            far = std::max(far, cr);
        } else {
            far = std::min(far, cr);
            if (c.Rank == CardRank::Num2) ++run.distance;
        }
    }
    run.distance += above ? far - r : r - far;
    return run;
}

}  // namespace

int32_t TrixAIController::Reach(const Card& card, const CardBundle& cardsInHand, const HandRanks& hand,
                                CardRank suitStarter) {
    const int32_t r = RankOf(card);
    std::optional<int32_t> highestAbove, lowestBelow;
    if (hand.Reads(card)) {
        const uint32_t suit = hand.Of(card);
        if (const uint32_t above = suit & ~((2u << r) - 1); above != 0)
            highestAbove = 31 - std::countl_zero(above);
        if (const uint32_t below = suit & ((1u << r) - 1); below != 0) lowestBelow = std::countr_zero(below);
    } else {
        for (const Card& c : cardsInHand) {
            if (c.Suit != card.Suit) continue;
            const int32_t cr = RankOf(c);
            if (cr > r && (!highestAbove || cr > *highestAbove)) highestAbove = cr;
            if (cr < r && (!lowestBelow || cr < *lowestBelow)) lowestBelow = cr;
        }
    }
    // Each part is the far card's rank minus this one's, so it is positive upward and negative
    // downward, and 0 when there is no card on that side.
    const int32_t up = highestAbove ? *highestAbove - r : 0;
    const int32_t down = lowestBelow ? *lowestBelow - r : 0;
    if (card.Rank == suitStarter) return up + down;
    return card.Rank > suitStarter ? up : down;
}

std::optional<Card> TrixAIController::getTrixCard(const CardBundle& playableCards,
                                                  const CardBundle& cardsInHand,
                                                  const Game_Trix& game) const {
    const CardRank starter = game.options.trixSuitStarter;
    const HandRanks hand(cardsInHand);
    // `f` is the longest gap to a held card that no playable card opens the way to. It sets both
    // the filter on the next line and the formula TrixCalc uses.
    const int32_t f = FurthestBlocked(playableCards, cardsInHand, hand, game);
    HighDistCards(playableCards, f, cardsInHand, hand, starter, longRunScratch);
    const std::vector<Card>& longRun = longRunScratch;
    // One playable card with a long enough run settles the turn. Several narrow the choice to
    // themselves, and with none all the playable cards are scored.
    if (longRun.size() == 1) return longRun.front();
    const std::vector<Card>& candidates = longRun.size() >= 2 ? longRun : playableCards;

    std::optional<Card> best;
    Decimal128 bestScore;
    std::vector<Card>& zeroCalcCards = zeroScratch;
    zeroCalcCards.clear();
    for (const Card& card : candidates) {
        const Decimal128 score = TrixCalc(card, f, cardsInHand, hand, starter);
        // Cards without a run score 0 and are kept aside, because the score says nothing about
        // which of them to play.
        if (score.IsZero()) zeroCalcCards.push_back(card);
        if (!best || score > bestScore ||
            (score == bestScore &&
             Reach(card, cardsInHand, hand, starter) > Reach(*best, cardsInHand, hand, starter))) {
            best = card;
            bestScore = score;
        }
    }
    if (!best) return std::nullopt;
    // Scores are not negative, so a best score of 0 means that all the candidates scored 0. The
    // last argument tells whether they are the whole hand.
    if (bestScore.IsZero())
        return TrixCardFromZeroValues(zeroCalcCards, starter, zeroCalcCards.size() == cardsInHand.size());
    return best;
}

int32_t TrixAIController::getFurthestBlokedCard(const CardBundle& playableCards,
                                                const CardBundle& cardsInHand, const Game_Trix& game) const {
    return FurthestBlocked(playableCards, cardsInHand, HandRanks(cardsInHand), game);
}

int32_t TrixAIController::FurthestBlocked(const CardBundle& playableCards, const CardBundle& cardsInHand,
                                          const HandRanks& hand, const Game_Trix& game) const {
    // The held cards no playable card of their suit opens the way to, as the lowest and highest
    // rank of each suit.
    const CardRank starter = game.options.trixSuitStarter;
    bool anyBlocked = false;
    std::array<std::optional<std::pair<int32_t, int32_t>>, 4> span;
    // The bit form needs the hand, the playable cards and the starter all to be deck cards;
    // otherwise the cards are compared one by one with the same result.
    const bool bits = hand.exact && IsDeckCard(Card(starter, CardSuit::Hearts)) &&
                      std::all_of(playableCards.begin(), playableCards.end(), IsDeckCard);
    if (bits) {
        // Per suit: the playable ranks and the ranks a playable card opens the way to.
        std::array<uint32_t, 4> playable{}, opened{};
        const int32_t s = RankOf(starter);
        for (const Card& p : playableCards) {
            const auto suit = static_cast<size_t>(p.Suit);
            const int32_t r = RankOf(p);
            playable[suit] |= 1u << r;
            // A starter opens its whole suit. A lower card opens the ranks from itself down and a
            // higher one those from itself up: with the jack as starter, a playable seven, rank 5,
            // opens ranks 0 to 5.
            opened[suit] |= p.Rank == starter ? 0xFFFFu : r < s ? (2u << r) - 1 : 0xFFFFu & ~((1u << r) - 1);
        }
        for (size_t suit = 0; suit < 4; ++suit) {
            // The starter is not counted as blocked, as it waits for no other card.
            const uint32_t blocked = hand.ranks[suit] & ~playable[suit] & ~opened[suit] & ~(1u << s);
            if (blocked == 0) continue;
            anyBlocked = true;
            span[suit].emplace(std::countr_zero(blocked), 31 - std::countl_zero(blocked));
        }
    } else {
        for (const Card& c : cardsInHand) {
            // Follows the bit form: playable cards and the starter itself are not blocked.
            if (c.Rank == starter || Has(playableCards, c)) continue;
            const bool opened = std::any_of(playableCards.begin(), playableCards.end(), [&](const Card& p) {
                if (p.Suit != c.Suit) return false;
                if (p.Rank == starter) return true;
                return p.Rank < starter ? c.Rank <= p.Rank : c.Rank >= p.Rank;
            });
            if (opened) continue;
            anyBlocked = true;
            const int32_t suit = static_cast<int32_t>(c.Suit);
            // A card outside the four suits counts as blocked but has no column to measure it
            // against.
            if (suit < 0 || suit > 3) continue;
            auto& range = span[static_cast<size_t>(suit)];
            if (!range)
                range.emplace(RankOf(c), RankOf(c));
            else
                range.emplace(std::min(range->first, RankOf(c)), std::max(range->second, RankOf(c)));
        }
    }
    // Nothing blocked answers 0, and HighDistCards then keeps every playable card.
    if (!anyBlocked) return 0;
    int32_t furthest = INT32_MIN;
    for (CardSuit suit : FourSuits) {
        const auto& range = span[static_cast<size_t>(static_cast<int32_t>(suit))];
        if (!range) continue;
        // With fewer than two cards laid, both ends of the column are taken to be at the starter.
        int32_t top = RankOf(starter), bottom = RankOf(starter);
        const std::vector<Card>* column =
            game.currentPile ? getTrixSuitPile(suit, *game.currentPile) : nullptr;
        if (column != nullptr && column->size() >= 2) {
            auto [lo, hi] = std::minmax_element(column->begin(), column->end(),
                                                [](const Card& x, const Card& y) { return x.Rank < y.Rank; });
            bottom = RankOf(*lo);
            top = RankOf(*hi);
        }
        // Measures from the ends of the column to the farthest blocked cards. With the column down
        // to the nine, rank 7, and a blocked four, rank 2, the gap is 5.
        furthest = std::max(furthest, std::max(bottom - range->first, range->second - top));
    }
    return furthest;
}

std::vector<Card> TrixAIController::getHighDistCards(const CardBundle& playableCards, int32_t f,
                                                     const CardBundle& cardsInHand,
                                                     CardRank suitStarter) const {
    std::vector<Card> kept;
    HighDistCards(playableCards, f, cardsInHand, HandRanks(cardsInHand), suitStarter, kept);
    return kept;
}

void TrixAIController::HighDistCards(const CardBundle& playableCards, int32_t f,
                                     const CardBundle& cardsInHand, const HandRanks& hand,
                                     CardRank suitStarter, std::vector<Card>& kept) {
    kept.clear();
    for (const Card& p : playableCards) {
        // A card above the starter leads upward only and one below it downward only, while the
        // starter itself leads both ways. One side as long as `f` is enough.
        const int32_t up = p.Rank >= suitStarter ? RunFrom(p, cardsInHand, hand, true).distance : 0;
        const int32_t down = p.Rank <= suitStarter ? RunFrom(p, cardsInHand, hand, false).distance : 0;
        if (up >= f || down >= f) kept.push_back(p);
    }
}

Decimal128 TrixAIController::doTrixCalc(const Card& card, int32_t f, const CardBundle& cardsInHand,
                                        CardRank suitStarter) const {
    return TrixCalc(card, f, cardsInHand, HandRanks(cardsInHand), suitStarter);
}

Decimal128 TrixAIController::TrixCalc(const Card& card, int32_t f, const CardBundle& cardsInHand,
                                      const HandRanks& hand, CardRank suitStarter) const {
    const Run above = card.Rank >= suitStarter ? RunFrom(card, cardsInHand, hand, true) : Run();
    const Run below = card.Rank <= suitStarter ? RunFrom(card, cardsInHand, hand, false) : Run();
    // With no held card behind it, playing the card opens nothing for this seat.
    if (above.size == 0 && below.size == 0) return Decimal128();
    // Picks between two formulas: up to the threshold wide gaps per card raise the score, and
    // beyond it long runs with small gaps do.
    const bool nearBlock = TrixFthreshold >= f;
    auto side = [&](const Run& run) {
        if (run.size == 0) return Decimal128();
        auto work = [&] {
            const Decimal128 n(static_cast<int64_t>(run.size));
            // For a run of 2 cards at distance 6 this is 3. Near a block the score is 3 / 2 = 1.5,
            // otherwise 2 / 3, about 0.67.
            const Decimal128 perCard = Decimal128(run.distance) / n;
            if (nearBlock) return perCard / n;
            return perCard.IsZero() ? Decimal128() : n / perCard;
        };
        // Values outside the table are worked out each time, which also keeps the index below
        // within its bounds.
        if (run.size >= RunScores::MaxSize || run.distance < 0 || run.distance >= RunScores::MaxDistance)
            return work();
        // The two formulas fill separate halves of the table. Size and distance are both below
        // their limits here, so no two combinations share a place, and a stored score stays right
        // because it depends on nothing else.
        const auto at = static_cast<size_t>(
            ((nearBlock ? RunScores::MaxSize : 0) + run.size) * RunScores::MaxDistance + run.distance);
        if (!runScores.known[at]) {
            runScores.values[at] = work();
            runScores.known[at] = true;
        }
        return runScores.values[at];
    };
    // 20 at scale 1 is 2.0, so the starter gets the mean of its two sides: 1.5 and 0.5 give 1.
    if (card.Rank == suitStarter) return (side(above) + side(below)) / Decimal128::FromParts(20, 1, false);
    return side(card.Rank > suitStarter ? above : below);
}

// Takes the list by value, because the function it calls may erase cards from the list it is
// given.
std::optional<Card> TrixAIController::getTrixCardFromZeroValues(std::vector<Card> zeroCalcCards,
                                                                CardRank suitStarter, bool checkHighDist) {
    return TrixCardFromZeroValues(zeroCalcCards, suitStarter, checkHighDist);
}

std::optional<Card> TrixAIController::TrixCardFromZeroValues(std::vector<Card>& zeroCalcCards,
                                                             CardRank suitStarter, bool checkHighDist) {
    // A two is played before an ace and both before anything else: they end a column, so they open
    // the way for nobody.
    for (CardRank edge : {CardRank::Num2, CardRank::Ace}) {
        auto it = std::find_if(zeroCalcCards.begin(), zeroCalcCards.end(),
                               [&](const Card& c) { return c.Rank == edge; });
        if (it != zeroCalcCards.end()) return *it;
    }
    auto isJack = [](const Card& c) { return c.Rank == CardRank::Jack; };
    // Jacks give way to the other cards. A list of jacks alone is left as it is, so there is still
    // a card to choose.
    if (zeroCalcCards.size() > 1 && std::any_of(zeroCalcCards.begin(), zeroCalcCards.end(), isJack) &&
        !std::all_of(zeroCalcCards.begin(), zeroCalcCards.end(), isJack))
        std::erase_if(zeroCalcCards, isJack);
    // Counts the ranks between the card and the end of its side: with the jack as starter, a seven
    // has 5 below it and a king 1 above it. The starter gets 12, at least as much as any other
    // card.
    auto room = [&](const Card& c) {
        if (c.Rank < suitStarter) return RankOf(c);
        if (c.Rank > suitStarter) return 12 - RankOf(c);
        return 12;
    };
    std::optional<Card> best;
    for (const Card& c : zeroCalcCards) {
        // Picks the card with the most room when the whole hand scored 0, and otherwise the one
        // with the least. Equal cards leave the first in place.
        if (!best || (checkHighDist ? room(c) > room(*best) : room(c) < room(*best))) best = c;
    }
    return best;
}

int32_t TrixAIController::getDistances(const Card& card, const std::vector<Card>& suitCards) {
    int32_t distance = 0;
    Card from = card;
    // Adds the steps from card to card in the order given, so the list should run away from
    // `card`. From a six, rank 4, over a five and a two the steps are 1 and 3, plus one for the
    // two, which makes 5.
    for (const Card& c : suitCards) {
        distance += std::abs(RankOf(c) - RankOf(from));
        if (c.Rank == CardRank::Num2) distance += 1;
        from = c;
    }
    return distance;
}

const std::vector<Card>* TrixAIController::getTrixSuitPile(CardSuit suit, const TrixPile& pile) {
    return pile.Column(suit);
}

int32_t TrixAIController::getHighestDistanceCard(const std::vector<Card>& suitCards,
                                                 const std::vector<Card>& suitPile, CardRank suitStarter) {
    // The smallest value stands for a suit without cards, so it loses against any real distance
    // when a maximum is taken.
    if (suitCards.empty()) return INT32_MIN;
    int32_t top = RankOf(suitStarter), bottom = RankOf(suitStarter);
    if (suitPile.size() >= 2) {
        auto [lo, hi] = std::minmax_element(suitPile.begin(), suitPile.end(),
                                            [](const Card& x, const Card& y) { return x.Rank < y.Rank; });
        bottom = RankOf(*lo);
        top = RankOf(*hi);
    }
    auto [lo, hi] = std::minmax_element(suitCards.begin(), suitCards.end(),
                                        [](const Card& x, const Card& y) { return x.Rank < y.Rank; });
    // The result is the wider of the two gaps, from the bottom of the column to the lowest card
    // and from its top to the highest. It is 0 or less when all the cards lie within the column.
    return std::max(bottom - RankOf(*lo), RankOf(*hi) - top);
}

}  // namespace oudiro

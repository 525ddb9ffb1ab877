#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ai_legacy/Decimal128.h"
#include "cards/Card.h"
#include "cards/CardBundle.h"
#include "runtime/OrderedMap.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/Domains.h"
#include "trix/rules/ILegacyAIController.h"

namespace oudiro {

class DomainSelector;
class Eat;
class Game_Trix;
class LegacyPlayer;
class TrixOptions;
class TrixPile;
class TrixPlayer;
struct LegacyHandBits;

// The older, hand-tuned computer player: one object answers for all four seats of a game whose
// options switch `useLegacyAI` on. Every answer is a fixed formula over the game as it stands at
// the call (every seat's unplayed cards, the trick, the Trix layout, contracts, declarations and
// options); it keeps no memory and draws no random numbers, so the same state gives the same move.
// It reads the other seats' hands by design; nothing of that leaves this object.
//
//   TrixAIController ai(game.players());        // the game's own list, seen live
//   ai.getAIDomain(selector, *game.kingdom.King, game.options);
//   Card card = ai.getAICard(*seat, game);
class TrixAIController : public ILegacyAIController {
public:
    // Contract value per selectable contract, in the selector's order.
    using DomainValues = OrderedMap<Domains, int32_t>;
    using DomainValue = std::pair<Domains, int32_t>;
    // Weight per playable card, in hand order.
    using CardWeights = std::vector<std::pair<Card, int32_t>>;

    // One count per CardSuit value (NotSet, the four suits, Jokers).
    struct SuitCounts {
        std::array<int32_t, 6> values{};
        int32_t& operator[](CardSuit suit) {
            return values[static_cast<size_t>(static_cast<int32_t>(suit) + 1)];
        }
        int32_t operator[](CardSuit suit) const {
            return values[static_cast<size_t>(static_cast<int32_t>(suit) + 1)];
        }
    };

    // The list is the game's own and is kept by reference: it must outlive the controller.
    explicit TrixAIController(const std::vector<TrixPlayer*>& ThePlayers);
    ~TrixAIController() override;

    const std::vector<TrixPlayer*>& players;
    // Trix contract: the blocked distance up to which scores favour long, sparse runs.
    const int32_t TrixFthreshold = 5;
    // Trick contracts: with fewer cards than this, equal weights go to the low card.
    const int32_t nonTrixPlayLowThresholdEndOfGame = 5;
    // Trick contracts with Eats: equal weights go to the low card until this many less one are played.
    const int32_t nonTrixPlayLowThresholdStartOfGame = 4;

    // ---- The driver's three questions ----
    void getAIDomain(DomainSelector& theSelector, TrixPlayer& thePlayer,
                     const TrixOptions& theOptions) override;
    // The driver is read through the seat's game (the driver is that game).
    DeclareParams getAIDeclare(TrixPlayer& thePlayer, const TrixOptions& theOptions,
                               TrixGameCore* game) override;
    std::optional<Card> getAICard(TrixPlayer& player, TrixGameCore* game) override;

    // The same answers over the rules alone.
    DeclareParams getAIDeclare(TrixPlayer& thePlayer, const TrixOptions& theOptions,
                               const Game_Trix& game) const;
    // Throws std::logic_error when the seat has no playable card.
    Card getAICard(const TrixPlayer& player, const Game_Trix& game) const;

    // ---- Contract choice ----
    static std::vector<CardSuit> getCutSuits(const TrixPlayer& player);
    static std::vector<CardSuit> getCutSuits(const std::vector<Card>& cardInHand);
    // Average card value (rank + 2) of the unplayed cards, of one suit when given; 0 without cards.
    static float calcCardsAverageValue(const TrixPlayer& thePlayer,
                                       std::optional<CardSuit> suit = std::nullopt);
    DomainValues getDomainValues(const DomainSelector& theSelector, const TrixPlayer& thePlayer) const;
    int32_t getDomainValue(Domains domain, const TrixPlayer& thePlayer, float CAV,
                           const std::vector<CardSuit>& cutSuits) const;
    static int32_t getKingValue(const TrixPlayer& thePlayer, float CAV,
                                const std::vector<CardSuit>& cutSuits);
    static int32_t getQueensValue(const TrixPlayer& thePlayer, float CAV,
                                  const std::vector<CardSuit>& cutSuits);
    static int32_t getDiamondsValue(const TrixPlayer& thePlayer, float CAV);
    static int32_t getEatsValue(const TrixPlayer& thePlayer, float CAV);
    static int32_t getTrixValue(const TrixPlayer& thePlayer, float CAV);
    static void setDomains(DomainSelector& theSelector, const DomainValues& domainValues,
                           const TrixOptions& theOptions);
    // King, Diamonds, Queens, Eats in that order; Trix when none of them is listed.
    static Domains getPriority(const std::vector<Domains>& DomainsToCallOn);
    static int32_t GetAverageForForceComplex(const DomainValues& domainValues);
    static std::optional<DomainValue> getHighestDomainValue(const DomainValues& domainValues);
    static void setDomainsForComplex(std::vector<Domains>& selectedDomains,
                                     std::optional<DomainValue> highDomain, DomainValues& domainValues);

    // ---- Trick contracts ----
    std::optional<Card> getNonTrixCard(const TrixPlayer& player, const Game_Trix& game) const;
    static int32_t getCardScore(std::optional<Card> card, const TrixOptions& options, const Game_Trix& game,
                                const TrixPlayer& player);
    static int32_t getEatScore(const Eat& eat, const TrixOptions& options, const Game_Trix& game,
                               const TrixPlayer& player);
    CardWeights getCardsWeight(const TrixPlayer& player, const Game_Trix& game) const;
    int32_t getCardWeight(const Card& card, const TrixPlayer& player, const Game_Trix& game,
                          int32_t eatScore) const;
    // The points the seats still to play add; `eatingPlayer` ends as the trick's taker.
    int32_t simulateRmainingPlayers(Card highCard, const TrixPlayer*& eatingPlayer,
                                    const TrixPlayer* currentPlayer, int32_t playerNum,
                                    const TrixOptions& options, const Game_Trix& game) const;
    SuitCounts getNumUnseesSuits(const TrixPlayer& player) const;
    int32_t getNumUnseesOfSuit(CardSuit suit, const TrixPlayer& player) const;
    SuitCounts getSuitPriority(const TrixPlayer& player, const Game_Trix& game) const;
    // Without a game the declared cards are not counted as seen.
    bool isCardSeen(const Card& crd, const TrixPlayer& player, const Game_Trix* game = nullptr) const;
    int32_t getNumUnseenBelow(const Card& crd, const TrixPlayer& player) const;
    int32_t getNumUnseenAbove(const Card& crd, const TrixPlayer& player) const;
    static bool isPlayerCutting(CardSuit suit, const LegacyPlayer& player);
    int32_t getNumCutters(CardSuit suit, const TrixPlayer& player, int32_t numPlayers) const;
    int32_t getNumCutters(const Eat* eat, const TrixPlayer& player) const;
    int32_t getNumNonCutters(const Eat* eat, const TrixPlayer& player) const;

    // ---- Trix layout ----
    std::optional<Card> getTrixCard(const CardBundle& playableCards, const CardBundle& cardsInHand,
                                    const Game_Trix& game) const;
    int32_t getFurthestBlokedCard(const CardBundle& playableCards, const CardBundle& cardsInHand,
                                  const Game_Trix& game) const;
    std::vector<Card> getHighDistCards(const CardBundle& playableCards, int32_t f,
                                       const CardBundle& cardsInHand, CardRank suitStarter) const;
    Decimal128 doTrixCalc(const Card& card, int32_t f, const CardBundle& cardsInHand,
                          CardRank suitStarter) const;
    static std::optional<Card> getTrixCardFromZeroValues(std::vector<Card> zeroCalcCards,
                                                         CardRank suitStarter, bool checkHighDist);
    static int32_t getDistances(const Card& card, const std::vector<Card>& suitCards);
    static const std::vector<Card>* getTrixSuitPile(CardSuit suit, const TrixPile& pile);
    static int32_t getHighestDistanceCard(const std::vector<Card>& suitCards,
                                          const std::vector<Card>& suitPile, CardRank suitStarter);

private:
    // getAICard over the seat's playable cards for the turn.
    Card ChooseCard(const TrixPlayer& player, const Game_Trix& game, const CardBundle& playable) const;
    // The held cards of a Trix turn as rank bits per suit, read once for the turn.
    struct HandRanks;
    static int32_t Reach(const Card& card, const CardBundle& cardsInHand, const HandRanks& hand,
                         CardRank suitStarter);
    // getFurthestBlokedCard, getHighDistCards, doTrixCalc and getTrixCardFromZeroValues over the
    // turn's rank bits; the lists are filled or thinned in place.
    int32_t FurthestBlocked(const CardBundle& playableCards, const CardBundle& cardsInHand,
                            const HandRanks& hand, const Game_Trix& game) const;
    static void HighDistCards(const CardBundle& playableCards, int32_t f, const CardBundle& cardsInHand,
                              const HandRanks& hand, CardRank suitStarter, std::vector<Card>& kept);
    Decimal128 TrixCalc(const Card& card, int32_t f, const CardBundle& cardsInHand, const HandRanks& hand,
                        CardRank suitStarter) const;
    static std::optional<Card> TrixCardFromZeroValues(std::vector<Card>& zeroCalcCards, CardRank suitStarter,
                                                      bool checkHighDist);
    // The steps of getNonTrixCard, each over the weights the one before left.
    // Leading: keeps the cards of suits another seat may still hold; false, keeping all, when none is.
    static bool KeepLeadsOthersCanFollow(CardWeights& weights, const SuitCounts& availability);
    // Second or third seat following suit: keeps the guards of a penalty card that may still fall
    // to someone else.
    void KeepPenaltyGuards(CardWeights& weights, const TrixPlayer& player, const Game_Trix& game) const;
    // Leading or following suit: drops scoring cards that would hand points away while lower cards
    // of their suit are still out.
    void DropScoringCardsWithLowerOut(CardWeights& weights, const TrixPlayer& player,
                                      const Game_Trix& game) const;
    // Whether equal weights go to the high card.
    bool PlaysHigh(const TrixPlayer& player, const Game_Trix& game) const;
    // The card of the lowest weight; ties by suit priority, then by rank. `weights` is not empty.
    static Card LightestWeight(const CardWeights& weights, bool leading, CardSuit led,
                               const SuitCounts& availability, const SuitCounts& priority, bool playHigh);
    // Whether a seat other than `player` holds the card unplayed.
    bool HeldByOther(const Card& card, const TrixPlayer& player) const;
    int32_t CountOthers(const TrixPlayer& player, CardSuit suit, int32_t minRank, int32_t maxRank) const;

    // getNonTrixCard over the playable cards, read from every hand as card bits once for the turn.
    // False, choosing nothing, when a hand or the trick holds a card the bits cannot stand for (a
    // repeated card, a joker) or a seat outside the list: the card-by-card form answers then.
    bool FastNonTrixCard(const TrixPlayer& player, const Game_Trix& game, std::span<const Card> playable,
                         Card& choice) const;

    // Lists simulateRmainingPlayers fills for each seat it plays out; kept between calls because it
    // runs for every candidate card of every turn.
    mutable std::vector<Card> suitedScratch;
    mutable std::vector<Card> lowerScratch;
    // Per seat of the list, its hand as card bits, kept between turns and read again only where
    // the hand or its played flags changed.
    mutable std::vector<LegacyHandBits> handCache;
    // doTrixCalc's score of one side of a card, by the run's size and distance and whether the
    // furthest blocked card is within TrixFthreshold: the same few runs come back turn after turn,
    // and each costs two decimal divisions.
    struct RunScores {
        static constexpr int32_t MaxSize = 14, MaxDistance = 16;  // a deck suit's runs fit
        std::array<Decimal128, 2 * MaxSize * MaxDistance> values{};
        std::array<bool, 2 * MaxSize * MaxDistance> known{};
    };
    mutable RunScores runScores;
    // getTrixCard's long-run and zero-score candidates, kept between turns.
    mutable std::vector<Card> longRunScratch;
    mutable std::vector<Card> zeroScratch;
    // The turn's playable cards and their weights, kept between turns.
    mutable CardBundle playableScratch;
    mutable CardBundle handScratch;
    mutable CardWeights weightsScratch;
    // The turn's playable cards read from the driver's places of the hand (a hand holds at most
    // 64 places), kept between turns as a card array costs its filling when made.
    mutable std::array<Card, 64> placeScratch;
};

}  // namespace oudiro

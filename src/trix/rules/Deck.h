#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cards/Card.h"
#include "cards/CardBundle.h"
#include "trix/rules/GameSeedGenerator.h"

namespace oudiro {

class Eat;

// The deck of a game, index 0 first. It draws from the game's generator (shared, not owned), and
// the order of its draws is part of every saved game.
//   Deck deck(generator);
//   deck.SetDeckType(Deck::Type::Standard, false);  // 2 of hearts first, ace of clubs last
//   deck.shuffle();                                 // the cut shuffle before each deal
class Deck {
public:
    enum class Type : int32_t { Standard = 0, Balot = 1 };

    explicit Deck(GameSeedGenerator& seed);

    std::vector<Card> cards;
    GameSeedGenerator* gameSeed;

    void SetDeckType(Type deckType, bool includeJokers);
    void AddSuit(CardSuit suit, CardRank firstRank, CardRank lastRankInclusive);
    void ClearDeck() { cards.clear(); }
    void replaceDeck(const std::vector<Card>& newDeck);

    // The cut shuffle: 3 to 5 times a packet of 5 to 15 cards moves to the bottom (1 + 2k draws).
    void shuffle();
    // The full shuffle: draws Next(n), Next(n - 1), ..., Next(2).
    void Randomize();

    static int32_t getMaxDealingRound(int32_t totalCardsPerPlayer, int32_t numCardsToDeal);
    // The cards the player at playerPosition (1 = first served) receives in round numDealRound (from 1),
    // copied from the deck, which keeps all its cards. Throws std::invalid_argument
    // "Could not return cards Invalid values" for arguments out of range, including a slice that would
    // run past the end of the deck.
    std::vector<Card> dealCards(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound,
                                int32_t numCardsToDeal, int32_t totalCardsPerPlayer) const;
    // The same into `dealt` (replacing what it held), so a deal can reuse one list.
    void dealCards(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound, int32_t numCardsToDeal,
                   int32_t totalCardsPerPlayer, std::vector<Card>& dealt) const;
    // Every round of every position of such a deal lies inside the deck: dealCards refuses none.
    bool Fits(int32_t numPlayers, int32_t numCardsToDeal, int32_t totalCardsPerPlayer) const;
    // The cards of every round for the player at playerPosition, in the order dealt (dealCards of
    // round 1, 2, ... one after the other), into `hand` (replacing what it held). Throws
    // std::invalid_argument "Could not return cards Invalid values" unless the deal Fits and the
    // position is at the table.
    void DealHand(int32_t playerPosition, int32_t numPlayers, int32_t numCardsToDeal,
                  int32_t totalCardsPerPlayer, std::vector<Card>& hand) const;
    // numCardsToDeal cards from index numCardsToDeal * (playerPosition - 1). No rule calls it.
    std::vector<Card> dealCards(int32_t playerPosition, int32_t numCardsToDeal) const;

    void removeCard(const Card& card);
    void removeCards(const std::vector<Card>& list);

    // Gathers a deal's taken tricks into a new deck like cards picked up from the table, then puts each
    // seat's unplayed cards back in as one block, and replaces the deck with the result. Consumes
    // `playersEats` (one pile per seat, in seat order). `unplayedCards[seat]` is that seat's unplayed
    // cards in hand order. Used after any contract but Trix (after Trix the deck is Randomize()d).
    // Throws std::invalid_argument when no trick was taken but unplayed cards remain. With
    // `spentTricks`, each trick leaves its pile into it, so that a caller can reuse their lists.
    void RebuildFromEats(std::vector<std::vector<Eat>>& playersEats,
                         const std::vector<CardBundle>& unplayedCards,
                         std::vector<Eat>* spentTricks = nullptr);

private:
    struct Slice {
        int64_t first = 0;
        int64_t count = 0;
    };
    // A rebuild's new deck and the seats with tricks left to pick, kept for their room.
    std::vector<Card> rebuilt;
    std::vector<size_t> owners;

    // Where dealCards' cards lie in the deck; none for the arguments it refuses.
    std::optional<Slice> SliceOf(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound,
                                 int32_t numCardsToDeal, int32_t totalCardsPerPlayer) const;
};

}  // namespace oudiro

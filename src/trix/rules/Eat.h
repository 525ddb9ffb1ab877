#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cards/Card.h"

namespace oudiro {

class LegacyPlayer;

// One trick: the cards in the order played, who played each, and which card takes it.
// The Trix rules use only the led-suit form; the trump ("ruler") and joker form serves other games
// of the family. Players are seats of the game, not owned.
//   Eat eat;
//   eat.AddCardToEat(card, seat);        // for each of the four cards
//   LegacyPlayer* taker = eat.GetEatingPlayer();
class Eat {
public:
    std::vector<Card> cards;
    CardSuit eatSuit = CardSuit::NotSet;
    int32_t highestCardIndex = -1;
    int32_t highestJokerIndex = -1;
    int32_t highestRulerCardIndex = -1;
    std::vector<LegacyPlayer*> players;
    std::optional<CardSuit> rulerSuit;

    Eat();
    Eat(const Eat&) = default;
    Eat& operator=(const Eat&) = default;
    Eat(Eat&&) = default;
    Eat& operator=(Eat&&) = default;

    // Back to the initial values, for reuse.
    void Dispose();

    // The led-suit form: the highest card of the led suit takes; equal ranks never replace.
    void AddCardToEat(const Card& card, LegacyPlayer* player);
    // The general form with a trump suit and jokers. No rule of the Trix game calls it.
    void AddCardToEat(const Card& card, LegacyPlayer* playedBy, CardSuit ruler, bool isBawan,
                      bool isThimanya);

    // Who takes the trick. Throws std::logic_error when nobody can take it yet (an empty trick).
    LegacyPlayer* GetEatingPlayer() const;
    // The taker's card; none when nobody can take the trick yet.
    std::optional<Card> GetEatingCard() const;
    // The card the player put in. Throws std::invalid_argument when the player has not played.
    Card GetPlayedCard(const LegacyPlayer* player) const;
    // Position of the first card of that rank and suit, or -1.
    int32_t FindCardNumSuit(CardRank cardRank, CardSuit cardSuit) const;
    bool FindIfGreaterCardExistsinEat(CardRank rank, CardSuit suit) const;

private:
    // Position of the taking card, or -1.
    int32_t EatingIndex() const;
};

}  // namespace oudiro

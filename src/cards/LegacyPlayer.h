#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/PlayedFlags.h"
#include "cards/Player.h"

namespace oudiro {

// A seat that holds a dealt hand and remembers which cards of it were played.
// Playing a card only sets its flag: the hand keeps its dealt order, and areCardsPlayed[i]
// belongs to cards[i]. A deal calls initCardsInHand(n) and then AddToCardsInHand(dealt).
class LegacyPlayer : public Player {
public:
    LegacyPlayer() : Player(0, 13) {}
    ~LegacyPlayer() override = default;

    int lastCallAmount = 0;
    PlayedFlags areCardsPlayed;
    // A free tag of the owner, compared by identity when a seat is looked up by it.
    const void* data = nullptr;

    // nextPlayer as a LegacyPlayer; none when unset. A next seat of another kind is a programming error.
    // Turn order asks it at every step: the seat SetNext gave answers without a virtual call.
    LegacyPlayer* next() const { return nextPlayer == nextLegacy ? nextLegacy : NextOfAnyKind(); }
    void SetNext(LegacyPlayer* player) {
        nextPlayer = player;
        nextLegacy = player;
    }
    LegacyPlayer* AsLegacyPlayer() override { return this; }

    // Empties the hand and makes that many unplayed flags; the default is 9, as the seats have always had.
    virtual void initCardsInHand();
    virtual void initCardsInHand(int numCards);
    // Appends to the hand; the flags are left alone.
    virtual void AddToCardsInHand(const std::vector<Card>& cardsToAdd);
    virtual void SetCardsInHand(const std::vector<Card>& cardsToSet);

    void initAreCardsPlayed() { initAreCardsPlayed(9); }
    void initAreCardsPlayed(int numCards);
    // Appends the given flags (does not clear first).
    void SetCardsPlayed(const std::vector<bool>& flags);

    // Mark the first held card equal to `card`; throw std::runtime_error
    // "Player does not have card {card}" when none is held (the flags stay unchanged).
    void PlayCard(const Card& card);
    void UnplayCard(const Card& card);
    // False when the card is not held.
    bool IsCardPlayed(const Card& card) const;

    // Inline: the turn order asks it of seat after seat.
    bool HasUnplayedCards() const { return !areCardsPlayed.AllSet(); }
    int GetActualCardCount() const;
    // The unplayed cards in dealt order.
    CardBundle CardsActuallyInHand() const;
    // Calls visit(card) for each unplayed card in dealt order, without copying the hand; the
    // same check of the flags as CardsActuallyInHand.
    template <class Visit>
    void ForEachCardInHand(Visit&& visit) const {
        RequireFlagsForHand();
        const size_t n = cards.size();
        if (n <= PlayedFlags::WordBits) {
            // The flags' first word holds the whole hand: only the unplayed places are visited.
            const uint64_t hand = n == 0 ? 0 : ~uint64_t{0} >> (PlayedFlags::WordBits - n);
            for (uint64_t left = hand & ~areCardsPlayed.FirstWord(); left != 0; left &= left - 1)
                visit(cards[static_cast<size_t>(std::countr_zero(left))]);
            return;
        }
        for (size_t i = 0; i < n; ++i)
            if (!areCardsPlayed[i]) visit(cards[i]);
    }
    // The first held card of that suit and rank, played or not.
    std::optional<Card> GetCardWithSuitAndNum(CardSuit suit, CardRank num) const;

protected:
    // Throws as FlagIndex does for the first held card without a flag. Inline: the rules ask it
    // before every reading of a hand.
    void RequireFlagsForHand() const {
        if (cards.size() > areCardsPlayed.size()) FlagIndex(areCardsPlayed.size());
    }

private:
    LegacyPlayer* NextOfAnyKind() const;
    void SetPlayed(const Card& card, bool played);
    size_t FlagIndex(size_t cardIndex) const;

    // nextPlayer as SetNext last set it; nextPlayer may have been written since.
    LegacyPlayer* nextLegacy = nullptr;
};

}  // namespace oudiro

#pragma once

#include "ai/Card.h"

namespace oudiro {

class Memory;
class TrixPlayer;

// One updater of a seat's memory, owning a slice of its tables.
class MemoryAdjuster {
public:
    explicit MemoryAdjuster(Memory& theMemory) : memory(theMemory) {}
    virtual ~MemoryAdjuster() = default;

    virtual void Initialize() = 0;
    virtual void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) = 0;
    virtual void OnForgetCard(const Ai::CardPtr&) {}

protected:
    Memory& memory;
};

// The played and remaining cards per suit.
class MemoryCardCounter final : public MemoryAdjuster {
public:
    using MemoryAdjuster::MemoryAdjuster;
    void Initialize() override;
    void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) override;
    // A played card is taken as still out again, a card still out as played.
    void OnForgetCard(const Ai::CardPtr& card) override;
};

// Who failed to follow which suit, and who led which suit.
class PlayersTracker final : public MemoryAdjuster {
public:
    using MemoryAdjuster::MemoryAdjuster;
    void Initialize() override;
    void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) override;
    // What OnCardPlayed does for a card of `suit`, with the trick as the round showed it when the
    // card was played (the led suit; whether the card opened it); inline where the memory's play
    // calls it, which every play of every seat reaches (defined beside it, its only caller).
    inline void Play(TrixPlayer* player, Ai::Suit suit, Ai::Suit led, bool opened);

private:
    // Apart from the play's checks, so that those inline.
    void RecordVoid(TrixPlayer* player, Ai::Suit led);
    void RecordLead(TrixPlayer* player, Ai::Suit suit);
};

// The partner's played cards.
class TeammateTracker final : public MemoryAdjuster {
public:
    using MemoryAdjuster::MemoryAdjuster;
    void Initialize() override;
    void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) override;
};

// Revealed cards leave the records once played.
class DeclareTracker final : public MemoryAdjuster {
public:
    using MemoryAdjuster::MemoryAdjuster;
    void Initialize() override {}
    void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) override;

private:
    // Apart from the play's check, so that it inlines.
    void Forget(TrixPlayer* player, const Ai::CardPtr& card);
};

// How often each suit was played.
class RoundTracker final : public MemoryAdjuster {
public:
    explicit RoundTracker(Memory& theMemory);
    void Initialize() override;
    void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) override;
    // What OnCardPlayed does, for a card of the suit; inline where the memory's play calls it.
    inline void Play(Ai::Suit suit);
};

}  // namespace oudiro

#include "ai/MemoryAdjuster.h"

#include <algorithm>

#include "ai/Memory.h"
#include "ai/Round.h"

namespace oudiro {

void MemoryCardCounter::Initialize() {
    for (Ai::Suit suit : Ai::RealSuits) memory.ResetOutstanding(suit, memory.myCards);
    memory.playedCardDictionary.Reset();
}

void MemoryCardCounter::OnCardPlayed(TrixPlayer*, const Ai::CardPtr& card) {
    memory.playedCardDictionary.Add(card);
    memory.TakeOutstanding(card);
}

void MemoryCardCounter::OnForgetCard(const Ai::CardPtr& card) {
    PlayedCardDictionary& played = memory.playedCardDictionary;
    if (played.Contains(*card)) {
        played.Remove(card);
        memory.ReturnOutstanding(card);
    } else {
        memory.TakeOutstanding(card);
        played.Add(card);
    }
}

void PlayersTracker::Initialize() {
    for (Ai::Suit suit : Ai::RealSuits) memory.suitsPlayerEmptySuit[suit];
    for (TrixPlayer* player : memory.players) {
        if (ListSuit* suits = memory.playersStartingSuits.TryGet(player))
            suits->clear();
        else
            memory.playersStartingSuits.insert(player, {});
    }
}

[[gnu::always_inline]] inline void PlayersTracker::Play(TrixPlayer* player, Ai::Suit suit, Ai::Suit led,
                                                        bool opened) {
    if (suit != led) RecordVoid(player, led);
    if (opened) RecordLead(player, suit);
}

void PlayersTracker::OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) {
    Play(player, card->suit, memory.round->currentSuit, memory.round->PlayedCardsCount() == 1);
}

namespace {
// Room for every seat or every suit at the first entry: the lists are kept across deals but made
// anew with every game, and would otherwise grow one entry at a time.
template <class List, class Entry>
void Append(List& list, Entry entry) {
    if (list.capacity() == 0) list.reserve(4);
    list.push_back(entry);
}
}  // namespace

void PlayersTracker::RecordVoid(TrixPlayer* player, Ai::Suit led) {
    Append(memory.suitsPlayerEmptySuit[led], player);
    Append(memory.VoidsOf(player), led);
}

void PlayersTracker::RecordLead(TrixPlayer* player, Ai::Suit suit) {
    ListSuit& suits = memory.playersStartingSuits.at(player);
    if (std::find(suits.begin(), suits.end(), suit) == suits.end()) Append(suits, suit);
}

void TeammateTracker::Initialize() {
    memory.teammatePlayedCards.Assign({});
}

void TeammateTracker::OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) {
    if (player != nullptr && player == memory.teammate) memory.teammatePlayedCards.AddCard(card);
}

void DeclareTracker::OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) {
    // The three records are only filled together, by a declaration.
    if (memory.declaredPlayer.empty() && memory.delcaredSuits.empty() && memory.declaredCards.empty()) return;
    Forget(player, card);
}

void DeclareTracker::Forget(TrixPlayer* player, const Ai::CardPtr& card) {
    if (Ai::CardList* held = memory.declaredPlayer.TryGet(player)) Ai::Remove(*held, *card);
    if (auto it = memory.delcaredSuits.find(card->suit); it != memory.delcaredSuits.end())
        Ai::Remove(it->second, *card);
    memory.declaredCards.erase(card);
}

RoundTracker::RoundTracker(Memory& theMemory) : MemoryAdjuster(theMemory) {
    memory.suitPlayTimesKnown = false;
}

void RoundTracker::Initialize() {
    memory.suitPlayTimes.fill(0);
    memory.suitPlayTimesKnown = true;
}

[[gnu::always_inline]] inline void RoundTracker::Play(Ai::Suit suit) {
    // The card counter took the card before, so its suit is a real one.
    memory.suitPlayTimes[static_cast<size_t>(suit) - 1] += 1;
}

void RoundTracker::OnCardPlayed(TrixPlayer*, const Ai::CardPtr& card) {
    Play(card->suit);
}

void Memory::OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card) {
    if (!dealt) return;
    OnCardPlayed(player, card, card->suit, card->value, round->currentSuit, round->PlayedCardsCount() == 1);
}

// Here beside the updaters, so that the calls of a play, which reaches every seat's memory, are
// made inline. The card counter's part is written out here by suit and value.
void Memory::OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card, Ai::Suit suit, Ai::CardValue value,
                          Ai::Suit led, bool opened) {
    if (!dealt) return;
    playedCardDictionary.AddAs(card, suit, value);
    outstanding.at(static_cast<size_t>(suit) - 1).RemoveAs(card, value);
    playersTracker.Play(player, suit, led, opened);
    teammateTracker.OnCardPlayed(player, card);
    declareTracker.OnCardPlayed(player, card);
    roundTracker.Play(suit);
}

void Memory::OnForgetCard(const Ai::CardPtr& card) {
    if (!dealt) return;
    // Only the card counter follows a forgotten card.
    cardCounter.OnForgetCard(card);
}

}  // namespace oudiro

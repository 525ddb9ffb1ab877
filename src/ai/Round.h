#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/Card.h"
#include "ai/Deck.h"
#include "ai/Domain.h"
#include "cards/Card.h"
#include "cards/PlaySource.h"
#include "engine/Event.h"
#include "trix/rules/Domains.h"

namespace oudiro {

class Eat;
class TrixGameCore;
class TrixPlayer;

// The current trick as a game's computer players see it, shared by the four controllers of one
// game. The first controller's AddPlayer subscribes it to the driver's events, before any seat,
// so it has always seen an event before a controller hears it.
class Round {
public:
    Round() = default;
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    TrixGameCore* myCore = nullptr;
    Domain domain;
    int32_t roundNumber = 1;
    // The cards of the current trick; in a Trix contract every card laid so far.
    Ai::Deck playedCards;
    Ai::Suit currentSuit = Ai::Suit::None;
    Ai::CardPtr CurrentlyEatingCard = Ai::Card::EmptyCard();
    std::vector<TrixPlayer*> roundPlayers;

    // The first call keeps the core and subscribes to its card, contract and trick events.
    void AddPlayer(TrixPlayer* player, TrixGameCore* core);

    int32_t PlayedCardsCount() const { return playedCards.Count(); }
    bool DidPlayerPlay(const TrixPlayer* player) const;
    // Who played CurrentlyEatingCard; throws std::out_of_range at the start of a contract.
    TrixPlayer* EatingPlayer() const;

    // The driver's events.
    void OnPlayerDidPlay(TrixPlayer* player, const Card& card, PlaySource source);
    void OnPlayerDidSelectDomains(TrixPlayer* king, const std::vector<Domains>& domains, PlaySource source);
    void OnGattaDidEnd(const Eat& eat);

private:
    // The player of a card since the contract began, if it was played then.
    TrixPlayer* const* PlayerOf(const Ai::Card& card) const;

    std::vector<ScopedSubscription> subscriptions;
    // Who played each card since the contract began: a seat per card, with a bit for each card
    // played (at its Ai::CardBit), as each play records one.
    std::array<TrixPlayer*, 64> cardPlayers{};
    uint64_t playedMask = 0;
    // The objects of the played cards: the floor is only read, so one object per card serves
    // every deal.
    Ai::CardObjects playedObjects;
    Ai::CardObjects dangerObjects;
};

}  // namespace oudiro

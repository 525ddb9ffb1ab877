/*
 * Keeps the shared trick state current from three core events. Choosing contracts resets it, a
 * play puts a card on the floor and settles which one is eating, and the end of a trick empties
 * the floor. A currentSuit of None marks a trick still waiting for its lead. CurrentlyEatingCard
 * and the record of who played what outlast the trick, so EatingPlayer names the last trick's
 * taker until the next lead.
 */
#include "ai/Round.h"

#include <algorithm>
#include <stdexcept>

#include "ai/CardConversion.h"
#include "trix/driver/TrixGameCore.h"

namespace oudiro {

using Ai::CardConversion;

void Round::AddPlayer(TrixPlayer*, TrixGameCore* core) {
    // Later controllers of the game stop here, as a second subscription would record each play
    // twice.
    if (myCore != nullptr || core == nullptr) return;
    myCore = core;
    subscriptions.emplace_back(
        core->OnPlayerDidPlay().Add([this](TrixPlayer* player, const Card& card, PlaySource source) {
            OnPlayerDidPlay(player, card, source);
        }));
    subscriptions.emplace_back(core->OnPlayerDidSelectDomains().Add(
        [this](TrixPlayer* king, const std::vector<Domains>& domains, PlaySource source) {
            OnPlayerDidSelectDomains(king, domains, source);
        }));
    subscriptions.emplace_back(core->OnGattaDidEnd().Add([this](const Eat& eat) { OnGattaDidEnd(eat); }));
}

// In a Trix contract roundPlayers is not emptied between tricks, so this covers the whole
// contract.
bool Round::DidPlayerPlay(const TrixPlayer* player) const {
    return std::find(roundPlayers.begin(), roundPlayers.end(), player) != roundPlayers.end();
}

TrixPlayer* const* Round::PlayerOf(const Ai::Card& card) const {
    const int32_t bit = Ai::CardBit(card);
    // A negative bit must be ruled out before the shift.
    if (bit < 0 || (playedMask >> bit & 1) == 0) return nullptr;
    return &cardPlayers[static_cast<size_t>(bit)];
}

TrixPlayer* Round::EatingPlayer() const {
    TrixPlayer* const* player = CurrentlyEatingCard ? PlayerOf(*CurrentlyEatingCard) : nullptr;
    if (player == nullptr) throw std::out_of_range("The given key was not present in the map.");
    return *player;
}

void Round::OnPlayerDidPlay(TrixPlayer* player, const Card& card, PlaySource) {
    const Ai::Suit suit = CardConversion::Convert(card.Suit);
    const Ai::CardValue value = CardConversion::ValueOf(card);
    const Ai::CardPtr* own = playedObjects.Find(suit, value);
    const Ai::CardPtr played = own != nullptr ? *own : Ai::Card::Make(suit, value);
    playedCards.AddCard(played);
    // The floor takes cards of the real suits only, and the conversion gives values Two to Ace.
    const int32_t bit = Ai::CardBit(*played);
    cardPlayers[static_cast<size_t>(bit)] = player;
    playedMask |= uint64_t{1} << bit;
    // With the Nine of Hearts led, an Ace of Spades changes nothing and a Queen of Hearts takes
    // over.
    if (currentSuit == Ai::Suit::None) {
        CurrentlyEatingCard = played;
        currentSuit = played->suit;
    } else if (played->suit == currentSuit && played->value > CurrentlyEatingCard->value) {
        CurrentlyEatingCard = played;
    }
    roundPlayers.push_back(player);
}

void Round::OnPlayerDidSelectDomains(TrixPlayer*, const std::vector<Domains>& domains, PlaySource) {
    domain.Assign(CardConversion::Convert(domains), dangerObjects);
    roundNumber = 1;
    // Clearing the bits is enough: seats left in cardPlayers are not read without them.
    playedMask = 0;
    CurrentlyEatingCard = Ai::Card::EmptyCard();
    playedCards.ReconstructDeck({});
    roundPlayers.clear();
    currentSuit = Ai::Suit::None;
}

void Round::OnGattaDidEnd(const Eat&) {
    // The Trix layout is one long "trick": its cards stay.
    if (domain.Has(Ai::DomainType::Trix)) return;
    roundNumber += 1;
    playedCards.ReconstructDeck({});
    currentSuit = Ai::Suit::None;
    roundPlayers.clear();
}

}  // namespace oudiro

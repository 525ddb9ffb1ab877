#include "ai/AiController.h"

#include <array>
#include <exception>
#include <stdexcept>

#include "ai/CardConversion.h"
#include "ai/DeclareManager.h"
#include "ai/DomainManager.h"
#include "ai/ObjectiveManager.h"
#include "ai/Round.h"
#include "engine/EngineRandom.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {

using Ai::CardConversion;
using Ai::CardPtr;
using Ai::DomainType;
using Ai::Suit;

namespace {

// Clears a "choosing" flag however the choice ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag(flag) { flag = true; }
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag;
};

}  // namespace

AiController::AiController(TrixPlayer* thePlayer, TrixGameCore* theCore, int32_t smartLevel, Round* theRound)
    : Controller(thePlayer, theCore, theRound),
      memory(thePlayer, theRound, smartLevel),
      RoundData(theRound),
      SmartLevel(smartLevel) {
    if (RoundData == nullptr)
        throw std::logic_error("the rule-based computer player needs the game's shared round");
    if (theCore == nullptr) return;
    aiSettings = theCore->aiSettings();
    domainManager = aiSettings.domainManager;
    objectiveManager = aiSettings.objectiveManager;
    declareManager = aiSettings.declareManager;
    RoundData->AddPlayer(thePlayer, theCore);
    teammateEnabled = theCore->Options().isTeamGame;
    gameWillStart = theCore->OnGameWillStart().Add([this] { OnGameWillStart(); });
}

Game_Trix& AiController::Game() const {
    if (player == nullptr || player->game == nullptr)
        throw std::logic_error("the computer player's seat is in no game");
    return *player->game;
}

std::vector<TrixPlayer*> AiController::CorePlayers() const {
    return Game().players();
}

Suit AiController::CurrentPlayedSuit() const {
    return RoundData->currentSuit;
}
void AiController::SetCurrentPlayedSuit(Suit suit) {
    RoundData->currentSuit = suit;
}
Ai::Deck& AiController::cardsOnFloor() {
    return RoundData->playedCards;
}
const Ai::Deck& AiController::cardsOnFloor() const {
    return RoundData->playedCards;
}

Ai::CardList AiController::GetPlayedCards() const {
    return CardConversion::Convert(Game().currentEat().cards);
}

bool AiController::WillEat(const Ai::Card& card) const {
    const std::optional<Card> converted = CardConversion::ToGameCard(card);
    if (core != nullptr) return core->CardWillEat(*converted);
    // Detached: the same rule over the seat's game.
    const Eat& eat = Game().currentEat();
    if (converted->Suit != eat.eatSuit) return false;
    for (const Card& c : eat.cards)
        if (c.Suit == eat.eatSuit && !(c.Rank < converted->Rank)) return false;
    return true;
}

void AiController::OnGameWillStart() {
    memory.SetPlayers(CorePlayers());
    GetTeammate();
}

void AiController::GetTeammate() {
    if (!teammateEnabled) return;
    const std::vector<TrixPlayer*> players = CorePlayers();
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i] != player) continue;
        teammate = players[(i + 2) % players.size()];
        memory.SetTeammate(teammate);
        return;
    }
}

void AiController::AssignHand(Ai::Deck& target, Ai::CardObjects& objects) {
    // The cards are placed in value order (stably, as the deck sorts them), so the deck takes the
    // list as it is: the driver's hand comes in an order of its own, and would be sorted every deal.
    // The conversion gives values Two to Ace; `first` counts the cards below each value.
    std::array<size_t, 16> first{};
    for (const Card& card : player->cards) ++first[static_cast<size_t>(CardConversion::ValueOf(card)) + 1];
    for (size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
    handBuffer.clear();
    handBuffer.resize(first.back());
    for (const Card& card : player->cards) {
        const Suit suit = CardConversion::Convert(card.Suit);
        const Ai::CardValue value = CardConversion::ValueOf(card);
        CardPtr& place = handBuffer[first[static_cast<size_t>(value)]++];
        const CardPtr* own = objects.Find(suit, value);
        if (own == nullptr) {
            place = Ai::Card::Make(suit, value);
            continue;
        }
        // A card's chance is only read on the filtered deck after a choice starts it afresh, so an
        // object of the last deal serves as a new card.
        (*own)->chance = 0;
        place = *own;
    }
    target.AssignTaking(handBuffer);
}

void AiController::OnStartDealing(TrixPlayer* dealer) {
    if (!following) return MissDealing(dealer);
    // As new decks: a suit a search remembered in the last deal must not carry over. The dealt hand
    // and the hand now keep objects of their own, as chances set through one must not reach the other.
    AssignHand(deck, dealtObjects);
    // The same cards in the order the dealt hand checked and sorted them.
    handBuffer.clear();
    for (const CardPtr& card : deck.cards) {
        const CardPtr* own = currentObjects.Find(card->suit, card->value);
        if (own == nullptr) {
            handBuffer.push_back(Ai::Card::Make(card->suit, card->value));
            continue;
        }
        (*own)->chance = 0;
        handBuffer.push_back(*own);
    }
    currentDeck.AssignListTaking(deck, handBuffer);
    handBuffer.clear();
    memory.SetPlayerCards(player, currentDeck);
}

void AiController::OnPlayerDidSelectDomain(TrixPlayer* king, const std::vector<Domains>& domains,
                                           PlaySource source) {
    if (!following) {
        missed.push_back({MissedEvent::Kind::Domains, king, Card{}, source, Suit::None, false,
                          static_cast<uint32_t>(missedDomains.size())});
        missedDomains.push_back(domains);
        return;
    }
    domain.Assign(CardConversion::Convert(domains), dangerObjects);
    Filter::SetFilter(filter, domain);
    filter->Initialize(*this);
}

void AiController::OnPlayerDidPlay(TrixPlayer* who, const Card& card, PlaySource source) {
    const Suit led = RoundData->currentSuit;
    const bool opened = RoundData->PlayedCardsCount() == 1;
    if (!following) {
        missed.push_back({MissedEvent::Kind::Play, who, card, source, led, opened, 0});
        return;
    }
    FollowPlay(who, card, led, opened);
}

void AiController::FollowPlay(TrixPlayer* who, const Card& card, Suit led, bool opened) {
    const Suit suit = CardConversion::Convert(card.Suit);
    const Ai::CardValue value = CardConversion::ValueOf(card);
    const CardPtr& played = memory.CardOf(suit, value);
    memory.OnCardPlayed(who, played, suit, value, led, opened);
    if (who == player) currentDeck.RemoveCard(played);
    ForgetAfterPlay();
}

void AiController::PauseFollowing() {
    if (!following) return;
    following = false;
    // A deal's cards and a few contract events: room once, kept across pauses.
    missed.reserve(64);
}

void AiController::MissDealing(TrixPlayer* dealer) {
    // The deal starts the hand, the memory and the decks afresh: what came before it no longer
    // counts, except the contracts last chosen, which stay until the next choice.
    std::optional<MissedEvent> contract;
    for (auto it = missed.rbegin(); it != missed.rend(); ++it)
        if (it->kind == MissedEvent::Kind::Domains) {
            contract = *it;
            break;
        }
    std::vector<Domains> domains;
    if (contract) domains = std::move(missedDomains[contract->index]);
    missed.clear();
    missedDomains.clear();
    missedTwos.clear();
    if (contract) {
        contract->index = 0;
        missedDomains.push_back(std::move(domains));
        missed.push_back(*contract);
    }
    missed.push_back({MissedEvent::Kind::Dealing, dealer, Card{}, PlaySource{}, Suit::None, false, 0});
}

void AiController::ResumeFollowing() {
    if (following) return;
    following = true;
    std::exception_ptr failure;
    for (const MissedEvent& e : missed) {
        try {
            switch (e.kind) {
                case MissedEvent::Kind::Dealing:
                    OnStartDealing(e.who);
                    break;
                case MissedEvent::Kind::Domains:
                    OnPlayerDidSelectDomain(e.who, missedDomains[e.index], e.source);
                    break;
                case MissedEvent::Kind::Twos:
                    OnRevealedTwos(missedTwos[e.index]);
                    break;
                case MissedEvent::Kind::Play:
                    FollowPlay(e.who, e.card, e.led, e.opened);
                    break;
            }
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    missed.clear();
    missedDomains.clear();
    missedTwos.clear();
    if (failure) std::rethrow_exception(failure);
}

int32_t AiController::Draw(int32_t minInclusive, int32_t maxExclusive) const {
    return randomRange ? randomRange(minInclusive, maxExclusive)
                       : EngineRandom::Range(minInclusive, maxExclusive);
}

void AiController::ForgetAfterPlay() {
    // The draw is below 100, so a full memory never forgets; the engine's random is unseeded and
    // replays nothing, so its draw is skipped then. A draw of the owner's is always made.
    if (!randomRange && SmartLevel >= 99) return;
    const int32_t r = Draw(0, 100);
    if (SmartLevel >= r) return;
    ForgetDrawnCard();
}

void AiController::ForgetDrawnCard() {
    for (;;) {
        const auto suit = static_cast<Suit>(Draw(1, 5));
        const auto value = static_cast<Ai::CardValue>(Draw(2, 15));
        const Ai::Card drawn(suit, value);
        if (currentDeck.ContainsCard(drawn) || domain.IsDangerCards(drawn)) continue;
        memory.OnForgetCard(Ai::Card::Make(suit, value));
        return;
    }
}

void AiController::OnRevealedTwos(const std::vector<TrixTwoHolder>& twoHolders) {
    if (!following) {
        missed.push_back({MissedEvent::Kind::Twos, nullptr, Card{}, PlaySource{}, Suit::None, false,
                          static_cast<uint32_t>(missedTwos.size())});
        missedTwos.push_back(twoHolders);
        return;
    }
    const std::vector<TrixPlayer*> players = CorePlayers();
    for (const TrixTwoHolder& holder : twoHolders) {
        // The record can come from the network: a seat or suit outside the game is ignored.
        if (holder.playerIndex < 0 || static_cast<size_t>(holder.playerIndex) >= players.size()) continue;
        TrixPlayer* seat = players[static_cast<size_t>(holder.playerIndex)];
        for (CardSuit suit : holder.suits) {
            const Suit aiSuit = CardConversion::Convert(suit);
            if (aiSuit == Suit::None) continue;
            CardPtr two = Ai::Card::Make(aiSuit, Ai::CardValue::Two);
            if (memory.declaredCards.contains(two)) continue;
            memory.OnCardDeclared(seat, two);
        }
    }
}

void AiController::OnCardDeclared(TrixPlayer* who, const CardPtr& card) {
    memory.OnCardDeclared(who, card);
}

void AiController::GetDomain(DomainSelector& domSelector, const TrixOptions& options) {
    if (!following) ResumeFollowing();
    FlagScope choosing(SelectingDomain);
    if (domainManager == nullptr) throw std::logic_error("the computer player has no contract rules");
    const std::vector<DomainType> available = CardConversion::Convert(*domSelector.selectableDomains);
    const std::vector<DomainChance> chances = domainManager->SelectDomains(*this, available);
    for (DomainType chosen : FilterOutDomains(chances, options))
        // A refused contract is simply not chosen.
        static_cast<void>(domSelector.AddDomain(CardConversion::Convert(chosen)));
}

std::vector<DomainType> AiController::FilterOutDomains(const std::vector<DomainChance>& currentDomains,
                                                       const TrixOptions& options) const {
    if (currentDomains.empty()) return {};
    const DomainChance& best = currentDomains.front();
    if (options.isForceComplexEnabled) {
        if (best.domain == DomainType::Trix) return {DomainType::Trix};
        return {DomainType::King, DomainType::Diamonds, DomainType::Ltosh, DomainType::Queens};
    }
    if (options.isComplexEnabled) {
        std::vector<DomainType> chosen;
        for (const DomainChance& c : currentDomains)
            if (c.Chance > 29) chosen.push_back(c.domain);
        if (chosen.empty()) chosen.push_back(best.domain);
        return chosen;
    }
    return {best.domain};
}

DeclareParams AiController::GetDeclare(const TrixOptions&, TrixGameCore*) {
    if (!following) ResumeFollowing();
    if (declareManager == nullptr) throw std::logic_error("the computer player has no declaration rules");
    DeclareParams params(player, Game().kingdom.currentDomains);
    for (Ai::DeclareOption option : declareManager->SelectDeclare(*this, domain.domains))
        // A refused option simply adds nothing.
        static_cast<void>(params.AddDeclare(CardConversion::Convert(option)));
    return params;
}

std::optional<Card> AiController::GetCard(TrixGameCore*) {
    if (!following) ResumeFollowing();
    FlagScope choosing(SelectingObjective);
    ++cardChoices;
    if (objectiveManager == nullptr) throw std::logic_error("the computer player has no card rules");
    if (filter == nullptr) throw std::logic_error("a card is asked before the contracts are known");
    // The Trix layout has no current trick; the driver's trick there is the last deal's last one.
    const Suit led =
        domain.Has(DomainType::Trix) ? Suit::None : CardConversion::Convert(Game().currentEat().eatSuit);
    SetCurrentPlayedSuit(led);
    filter->GetFiltered(*this, currentDeck, led, filteredCards);
    filteredCards.SetUpCardChances();
    lastPlayedCard = objectiveManager->GetCard(*this, filteredCards);
    return CardConversion::Convert(lastPlayedCard);
}

}  // namespace oudiro

#include "trix/rules/TrixPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "trix/driver/ISeatEventSource.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixPile.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {

namespace {

bool Contains(const std::vector<Domains>& domains, Domains domain) {
    return std::find(domains.begin(), domains.end(), domain) != domains.end();
}

const Card KingOfHearts{CardRank::King, CardSuit::Hearts};

}  // namespace

TrixPlayer::TrixPlayer() {
    NewPlay();
}

TrixPlayer::TrixPlayer(TrixGameCore* theCore, ISeatEventSource& events, Round* round) : core(theCore) {
    NewPlay();
    controller = IControllerFactory::Get().CreateController(*this, core, SmartLevel, round);
    ListenToEvents(events);
}

TrixPlayer::~TrixPlayer() = default;

std::unique_ptr<TrixPlayer> TrixPlayer::CreatePlayerWithAI(const std::string&, PlayerType, TrixGameCore* core,
                                                           ISeatEventSource& events, Round* round) {
    return std::make_unique<TrixPlayer>(core, events, round);
}

std::unique_ptr<TrixPlayer> TrixPlayer::CreatePlayer(const std::string&, PlayerType) {
    return std::make_unique<TrixPlayer>();
}

std::string TrixPlayer::ToString() const {
    return name + " (" + std::to_string(seatingIndex) + ")";
}

void TrixPlayer::NewPlay() {
    scores.Flush();
    ResetVars();
}

void TrixPlayer::ResetVars() {
    declares.reset();
    superDeclaresToMe.clear();
    haveHQ = haveSQ = haveCQ = haveDQ = haveK = false;
}

void TrixPlayer::checkForQsAndK() {
    for (const Card& card : cards) {
        if (card.Rank == CardRank::Queen) {
            switch (card.Suit) {
                case CardSuit::Hearts:
                    haveHQ = true;
                    break;
                case CardSuit::Spades:
                    haveSQ = true;
                    break;
                case CardSuit::Diamonds:
                    haveDQ = true;
                    break;
                case CardSuit::Clubs:
                    haveCQ = true;
                    break;
                default:
                    break;
            }
        } else if (card == KingOfHearts) {
            haveK = true;
        }
    }
}

bool TrixPlayer::HeldAtDealStart(Declares type) const {
    switch (type) {
        case Declares::NormalSQ:
        case Declares::SuperSQ:
            return haveSQ;
        case Declares::NormalHQ:
        case Declares::SuperHQ:
            return haveHQ;
        case Declares::NormalCQ:
        case Declares::SuperCQ:
            return haveCQ;
        case Declares::NormalDQ:
        case Declares::SuperDQ:
            return haveDQ;
        case Declares::NormalK:
        case Declares::SuperK:
            return haveK;
        default:
            return false;
    }
}

int32_t TrixPlayer::roundScore() const {
    const ScoreDetailMap* last = scores.GetLastScoreDetails();
    if (last == nullptr) return 0;
    const int32_t* value = last->TryGet(ScoreDetails::RoundScore);
    return value == nullptr ? 0 : *value;
}

Controller& TrixPlayer::RequireController() {
    if (controller == nullptr) throw std::logic_error("seat " + ToString() + " has no computer player");
    return *controller;
}

void TrixPlayer::GetDomain(DomainSelector& selector, const TrixOptions& options) {
    RequireController().GetDomain(selector, options);
}

DeclareParams TrixPlayer::GetDeclare(const TrixOptions& options, TrixGameCore* gameCore) {
    return RequireController().GetDeclare(options, gameCore);
}

std::optional<Card> TrixPlayer::GetCard(TrixGameCore* gameCore) {
    return RequireController().GetCard(gameCore);
}

void TrixPlayer::ListenToEvents(ISeatEventSource& events) {
    // The handlers stay for the game's life; they reach the controller only while the seat exists.
    std::weak_ptr<TrixPlayer*> self = selfHandle;
    auto controllerOf = [self]() -> Controller* {
        auto seat = self.lock();
        return seat ? (*seat)->controller.get() : nullptr;
    };
    events.AddOnPlayerDidPlay([controllerOf](TrixPlayer* who, const Card& card, PlaySource source) {
        if (Controller* c = controllerOf()) c->OnPlayerDidPlay(who, card, source);
    });
    events.AddOnPlayerDidSelectDomains(
        [controllerOf](TrixPlayer* king, const std::vector<Domains>& domains, PlaySource source) {
            if (Controller* c = controllerOf()) c->OnPlayerDidSelectDomain(king, domains, source);
        });
    events.AddOnStartDealing([controllerOf](TrixPlayer* dealer) {
        if (Controller* c = controllerOf()) c->OnStartDealing(dealer);
    });
    events.AddOnPlayersRevealedTwos([controllerOf](const std::vector<TrixTwoHolder>& twoHolders) {
        if (Controller* c = controllerOf()) c->OnRevealedTwos(twoHolders);
    });
}

int32_t TrixPlayer::IndexInHand(const Card& card) const {
    auto it = std::find(cards.begin(), cards.end(), card);
    return it == cards.end() ? -1 : static_cast<int32_t>(it - cards.begin());
}

bool TrixPlayer::DoIOnlyHaveActionCardsToPlay(bool checkForDiamonds, bool checkForQs, bool checkForK) const {
    CardBundle inHand = CardsActuallyInHand();
    size_t actionCards = 0;
    for (const Card& card : inHand) {
        if (checkForDiamonds && card.Suit == CardSuit::Diamonds) ++actionCards;
        if (checkForQs && card.Rank == CardRank::Queen && card.Suit != CardSuit::Diamonds) ++actionCards;
        if (checkForK && card == KingOfHearts) ++actionCards;
    }
    return actionCards == inHand.size();
}

bool TrixPlayer::IsCardTheOnlyPlayableCardOfSuit(const Card& card, CardSuit suitToCheck) const {
    if (card.Suit != suitToCheck || IsCardPlayed(card)) return false;
    CardBundle inHand = CardsActuallyInHand();
    return std::count_if(inHand.begin(), inHand.end(),
                         [&](const Card& c) { return c.Suit == suitToCheck; }) == 1;
}

bool TrixPlayer::IsCardPlayble(const Card& card, CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                               const TrixOptions& options, const std::vector<Domains>& currentDomains) const {
    // A card this seat does not hold is never playable for it.
    if (IndexInHand(card) < 0 || IsCardPlayed(card)) return false;
    const bool d = Contains(currentDomains, Domains::Diamonds);
    const bool q = Contains(currentDomains, Domains::Queens);
    const bool k = Contains(currentDomains, Domains::King);
    const bool restricted = isFirstRound && !options.isHittingOnFirstPlayEnabled;
    const bool isAction = (d && card.Suit == CardSuit::Diamonds) || (q && card.Rank == CardRank::Queen) ||
                          (k && card == KingOfHearts);
    // Steps 2.2 and 2.3, shared by leading and discarding.
    auto freeOrOnlyActionCards = [&] {
        if (!(d || q || k) || !restricted) return true;
        if (isAction) return DoIOnlyHaveActionCardsToPlay(d, q, k);
        return true;
    };

    if (eatSuit == CardSuit::NotSet) {
        if (card.Suit == CardSuit::Diamonds && options.isBreakingDiamondsEnabled && d)
            return areDiamondsBroken || DoIOnlyHaveDiamondsToPlay();
        return freeOrOnlyActionCards();
    }
    if (card.Suit == eatSuit) {
        if (!(q || k) || !restricted) return true;
        if ((q && card.Rank == CardRank::Queen) || (k && card == KingOfHearts))
            return IsCardTheOnlyPlayableCardOfSuit(card, eatSuit);
        return true;
    }
    CardBundle inHand = CardsActuallyInHand();
    if (std::any_of(inHand.begin(), inHand.end(), [&](const Card& c) { return c.Suit == eatSuit; }))
        return false;
    return freeOrOnlyActionCards();
}

CardBundle TrixPlayer::GetPlayableCards(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                        const TrixOptions& options,
                                        const std::vector<Domains>& currentDomains) const {
    CardBundle playable;
    for (const Card& card : CardsActuallyInHand())
        if (IsCardPlayble(card, eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains))
            playable.push_back(card);
    return playable;
}

std::vector<int32_t> TrixPlayer::GetPlayableCardIndexes(CardSuit eatSuit, bool isFirstRound,
                                                        bool areDiamondsBroken, const TrixOptions& options,
                                                        const std::vector<Domains>& currentDomains) const {
    std::vector<int32_t> indexes;
    for (const Card& card :
         GetPlayableCards(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains))
        indexes.push_back(IndexInHand(card));
    return indexes;
}

Card TrixPlayer::ForcePlayCard(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                               const TrixOptions& options, const std::vector<Domains>& currentDomains) const {
    CardBundle playable = GetPlayableCards(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains);
    if (playable.empty()) throw std::logic_error("seat " + ToString() + " has no card to play");
    return playable.front();
}

int32_t TrixPlayer::ForcePlayCardIndex(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                       const TrixOptions& options,
                                       const std::vector<Domains>& currentDomains) const {
    return IndexInHand(ForcePlayCard(eatSuit, isFirstRound, areDiamondsBroken, options, currentDomains));
}

bool TrixPlayer::IsCardPlayble(const Card& card, const std::vector<Card>& pileCards, CardRank starterCard) {
    const auto rank = static_cast<int32_t>(card.Rank);
    if (pileCards.empty()) return card.Rank == starterCard;
    return static_cast<int32_t>(pileCards.front().Rank) == rank + 1 ||
           rank == static_cast<int32_t>(pileCards.back().Rank) + 1;
}

bool TrixPlayer::IsCardPlayble(const Card& card, const TrixPile& pile, CardRank starterCard) const {
    const std::vector<Card>* column = pile.Column(card.Suit);
    if (column == nullptr) return false;
    return IsCardPlayble(card, *column, starterCard);
}

CardBundle TrixPlayer::GetPlayableCards(const TrixPile& pile, CardRank starterCard) const {
    CardBundle playable;
    for (const Card& card : CardsActuallyInHand())
        if (IsCardPlayble(card, pile, starterCard)) playable.push_back(card);
    return playable;
}

std::vector<int32_t> TrixPlayer::GetPlayableCardIndexes(const TrixPile& pile, CardRank starterCard) const {
    std::vector<int32_t> indexes;
    for (const Card& card : GetPlayableCards(pile, starterCard)) indexes.push_back(IndexInHand(card));
    return indexes;
}

std::optional<Card> TrixPlayer::ForcePlayCard(const TrixPile& pile, CardRank starterCard) const {
    CardBundle playable = GetPlayableCards(pile, starterCard);
    if (playable.empty()) return std::nullopt;
    return playable.front();
}

int32_t TrixPlayer::ForcePlayCardIndex(const TrixPile& pile, CardRank starterCard) const {
    std::optional<Card> card = ForcePlayCard(pile, starterCard);
    return card ? IndexInHand(*card) : -1;
}

}  // namespace oudiro

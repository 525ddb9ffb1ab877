#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ai/Card.h"
#include "ai/Deck.h"
#include "ai/Domain.h"
#include "ai/DomainChance.h"
#include "ai/Filter.h"
#include "ai/Memory.h"
#include "ai/Round.h"
#include "engine/Event.h"
#include "trix/driver/AiSettings.h"
#include "trix/rules/Controller.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {

class DeclareManager;
class DomainManager;
class Game_Trix;
class ObjectiveManager;

// The rule-based computer player of one seat. It answers the driver's three questions from the
// authored rule managers of AiSettings and follows the game's events to keep its memory. Every
// seat of a game gets one (people's seats too, so a seat handed to the computer plays on with a
// complete memory; a host may pause it meanwhile); the four share the game's Round.
//
// Made with a null core it is detached: no driver events, no team mode, the managers to be set
// by the owner; the game state it needs is read through its seat's game (tests and tools).
class AiController : public Controller {
public:
    // The draw of a whole number in [minInclusive, maxExclusive); empty (the default) draws from the
    // engine's global random.
    using RandomRange = std::function<int32_t(int32_t minInclusive, int32_t maxExclusive)>;

    AiController(TrixPlayer* player, TrixGameCore* core, int32_t smartLevel, Round* theRound);

    const DomainManager* domainManager = nullptr;
    const ObjectiveManager* objectiveManager = nullptr;
    const DeclareManager* declareManager = nullptr;
    Memory memory;
    std::unique_ptr<Filter> filter;
    // The hand as dealt.
    Ai::Deck deck;
    // The hand now (the memory's myCards).
    Ai::Deck currentDeck;
    Ai::Deck filteredCards;
    // Built by the rules that compare against the hand (NodeHelpers::ComparisonDeck), kept
    // between choices for its buffers.
    Ai::Deck comparisonCards;
    // The list comparisonCards was last built from and the card choice it was built in: within one
    // choice neither the hand, the candidates nor the revealed cards change.
    const Ai::CardList* comparisonSource = nullptr;
    uint64_t comparisonChoice = 0;
    uint64_t cardChoices = 0;
    // The Trix filter's neighbour cards: objects apart from the hand's, kept for the whole game as
    // a card made at every choice would cost an allocation.
    Ai::CardObjects neighbourObjects;
    Domain domain;
    std::vector<DomainChance> domainChances;
    AiSettings aiSettings;
    Ai::CardPtr lastPlayedCard;
    bool SelectingDomain = false;
    bool SelectingObjective = false;
    bool teammateEnabled = false;
    TrixPlayer* teammate = nullptr;
    Round* RoundData;
    int32_t SmartLevel;
    // Only the forgetting draw uses it; it never fires at SmartLevel 100.
    RandomRange randomRange;

    bool TeammateEnabled() const { return teammateEnabled; }
    Ai::Suit CurrentPlayedSuit() const;
    void SetCurrentPlayedSuit(Ai::Suit suit);
    Ai::Deck& cardsOnFloor();
    const Ai::Deck& cardsOnFloor() const;

    // The seat's place in the current trick, from the shared round; inline, as nearly every card
    // rule asks first.
    bool isStarter() const {
        return RoundData->currentSuit == Ai::Suit::None || RoundData->PlayedCardsCount() == 0;
    }
    bool isMid() const {
        const int32_t played = RoundData->PlayedCardsCount();
        return played == 1 || played == 2;
    }
    bool isEnder() const {
        return RoundData->currentSuit != Ai::Suit::None && RoundData->PlayedCardsCount() == 3;
    }
    // The driver's current trick.
    Ai::CardList GetPlayedCards() const;
    // Whether the card would take the current trick.
    bool WillEat(const Ai::Card& card) const;

    // The rules the seat plays in; throws std::logic_error for a seat outside a game.
    Game_Trix& Game() const;

    void OnGameWillStart();
    void OnStartDealing(TrixPlayer* dealer) override;
    void OnPlayerDidSelectDomain(TrixPlayer* king, const std::vector<Domains>& domains,
                                 PlaySource source) override;
    void OnPlayerDidPlay(TrixPlayer* who, const Card& card, PlaySource source) override;
    std::optional<Card> GetCard(TrixGameCore* trixGameCore) override;
    DeclareParams GetDeclare(const TrixOptions& options, TrixGameCore* trixGameCore) override;
    void GetDomain(DomainSelector& domSelector, const TrixOptions& options) override;
    void GetTeammate() override;
    void OnRevealedTwos(const std::vector<TrixTwoHolder>& twoHolders) override;
    void OnCardDeclared(TrixPlayer* who, const Ai::CardPtr& card);
    // While paused the events are kept, not followed (a card costs one small record); resuming
    // follows them in order, each play with the trick as the round showed it then, so the memory
    // ends as if it had followed them live. Only the current deal's are kept: a new deal resets
    // everything but the contracts. A failing event does not stop the others; the first failure is
    // rethrown once all are followed.
    void PauseFollowing() override;
    void ResumeFollowing() override;

    // The contracts to choose from the chances sorted best first.
    std::vector<Ai::DomainType> FilterOutDomains(const std::vector<DomainChance>& currentDomains,
                                                 const TrixOptions& options) const;

private:
    // What OnPlayerDidPlay does, with the trick as the round showed it when the card was played.
    void FollowPlay(TrixPlayer* who, const Card& card, Ai::Suit led, bool opened);

    struct MissedEvent {
        enum class Kind : uint8_t { Dealing, Domains, Twos, Play };
        Kind kind;
        // The dealer, the king or the card's player.
        TrixPlayer* who;
        Card card;
        PlaySource source;
        Ai::Suit led;
        bool opened;
        // Into missedDomains or missedTwos.
        uint32_t index;
    };
    bool following = true;
    std::vector<MissedEvent> missed;
    std::vector<std::vector<Domains>> missedDomains;
    std::vector<std::vector<TrixTwoHolder>> missedTwos;
    void MissDealing(TrixPlayer* dealer);

    // A deal's hand as new cards (chance 0) from the deck's own objects.
    void AssignHand(Ai::Deck& target, Ai::CardObjects& objects);
    void ForgetAfterPlay();
    // The forgetting itself, apart from the draw that mostly skips it, so that the draw inlines
    // into every play.
    void ForgetDrawnCard();
    // A draw through randomRange, or straight from the engine's random when it is empty.
    int32_t Draw(int32_t minInclusive, int32_t maxExclusive) const;

    Ai::CardObjects dealtObjects;
    Ai::CardObjects dangerObjects;
    Ai::CardObjects currentObjects;
    Ai::CardList handBuffer;
    std::vector<TrixPlayer*> CorePlayers() const;

    ScopedSubscription gameWillStart;
};

}  // namespace oudiro

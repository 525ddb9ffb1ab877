#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardBundle.h"
#include "cards/LegacyPlayer.h"
#include "cards/PlayerType.h"
#include "trix/rules/Controller.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayerScores.h"

namespace oudiro {

class DomainSelector;
class Game_Trix;
class ISeatEventSource;
class Round;
class TrixGameCore;
class TrixPile;

// One seat of a Trix game: the dealt hand (with played flags), the seat's score sheet, its
// declarations of the deal, the flags of the declarable cards it holds, the rule that decides
// which of its cards may be played, and, for the rule-based computer player, its Controller.
// A game makes exactly four, once; seating someone only changes type, name, avatar and profile.
//
//   auto seat = TrixPlayer::CreatePlayer("", PlayerType::Computer);   // no controller, no core
//   CardBundle ok = seat->GetPlayableCards(eat.eatSuit, isFirst, broken, options, domains);
//
// Not copyable or movable: the score sheet and the seat itself are referred to by address.
class TrixPlayer : public LegacyPlayer {
public:
    // A seat with neither controller nor core (the legacy computer player serves all seats).
    TrixPlayer();
    // A seat bound to its driver with a rule-based computer player from the installed
    // IControllerFactory (smartness 100) over the shared round; it subscribes its controller to
    // `events` at once (in a game, `events` is the driver itself). The subscriptions are never
    // removed; once the seat is gone they do nothing.
    TrixPlayer(TrixGameCore* theCore, ISeatEventSource& events, Round* round);
    ~TrixPlayer() override;
    TrixPlayer(const TrixPlayer&) = delete;
    TrixPlayer& operator=(const TrixPlayer&) = delete;

    static constexpr int32_t SmartLevel = 100;

    // The name and type are not applied: a new seat is a nameless computer seat until the driver
    // seats someone or gives it a computer character.
    static std::unique_ptr<TrixPlayer> CreatePlayerWithAI(const std::string& playerName, PlayerType type,
                                                          TrixGameCore* core, ISeatEventSource& events,
                                                          Round* round);
    static std::unique_ptr<TrixPlayer> CreatePlayer(const std::string& playerName, PlayerType type);

    std::unique_ptr<Controller> controller;
    TrixGameCore* core = nullptr;
    // The seat before this one in turn order.
    LegacyPlayer* previous = nullptr;
    TrixPlayerScores scores;
    // Absent until the seat has declared in this deal.
    std::optional<DeclareParams> declares;
    // The super declarations other players aimed at this seat in this deal.
    std::vector<Declares> superDeclaresToMe;
    bool haveHQ = false;
    bool haveSQ = false;
    bool haveCQ = false;
    bool haveDQ = false;
    bool haveK = false;
    // The rules this seat plays in; set while the seat belongs to a Game_Trix (not owned).
    Game_Trix* game = nullptr;

    // "{name} ({seat})".
    std::string ToString() const;

    // A new game: score sheet cleared, then ResetVars.
    void NewPlay();
    // A new deal: no declaration, no super declarations aimed here, have-flags cleared.
    void ResetVars();
    // Sets (never clears) the have-flags from the dealt hand.
    void checkForQsAndK();
    // The have-flag of the card the declaration names (normal or super); false for Nothing.
    bool HeldAtDealStart(Declares type) const;
    // RoundScore of the last score entry; 0 without one.
    int32_t roundScore() const;

    // The computer player's answers; a seat without a controller throws std::logic_error.
    void GetDomain(DomainSelector& selector, const TrixOptions& options);
    DeclareParams GetDeclare(const TrixOptions& options, TrixGameCore* gameCore);
    // Inline: asked for every computer card.
    std::optional<Card> GetCard(TrixGameCore* gameCore) {
        if (controller == nullptr) ThrowNoController();
        return controller->GetCard(gameCore);
    }
    bool HasController() const { return controller != nullptr; }

    // Trick contracts (King, Queens, Diamonds, Eats and their combinations). `eatSuit` is the led
    // suit (NotSet when leading); `isFirstRound` is true while the deal's opening card is awaited.
    bool IsCardPlayble(const Card& card, CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                       const TrixOptions& options, const std::vector<Domains>& currentDomains) const;
    // In hand order.
    CardBundle GetPlayableCards(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                const TrixOptions& options, const std::vector<Domains>& currentDomains) const;
    // The same into `playable` (emptied first), so a caller can reuse one list.
    void GetPlayableCards(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                          const TrixOptions& options, const std::vector<Domains>& currentDomains,
                          CardBundle& playable) const;
    // The first card of GetPlayableCards without building the list; none when nothing is playable.
    std::optional<Card> FirstPlayableCard(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                          const TrixOptions& options,
                                          const std::vector<Domains>& currentDomains) const;
    // Positions in the full dealt hand (`cards`), played cards included.
    std::vector<int32_t> GetPlayableCardIndexes(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                                const TrixOptions& options,
                                                const std::vector<Domains>& currentDomains) const;
    // The first playable card; an empty hand throws std::logic_error (a non-empty hand always has one).
    Card ForcePlayCard(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                       const TrixOptions& options, const std::vector<Domains>& currentDomains) const;
    int32_t ForcePlayCardIndex(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                               const TrixOptions& options, const std::vector<Domains>& currentDomains) const;

    // The Trix layout rule for one column (sorted, lowest first).
    static bool IsCardPlayble(const Card& card, const std::vector<Card>& pileCards, CardRank starterCard);
    // A joker is never playable.
    bool IsCardPlayble(const Card& card, const TrixPile& pile, CardRank starterCard) const;
    CardBundle GetPlayableCards(const TrixPile& pile, CardRank starterCard) const;
    void GetPlayableCards(const TrixPile& pile, CardRank starterCard, CardBundle& playable) const;
    std::vector<int32_t> GetPlayableCardIndexes(const TrixPile& pile, CardRank starterCard) const;
    // None, and -1, when nothing is playable: the seat passes.
    std::optional<Card> ForcePlayCard(const TrixPile& pile, CardRank starterCard) const;
    int32_t ForcePlayCardIndex(const TrixPile& pile, CardRank starterCard) const;

    // The playable cards as places of `cards` (bit i: cards[i]): the same set as the list forms
    // above, without writing it out. None for a hand without bits (it takes the list form).
    std::optional<uint64_t> PlayablePlaces(CardSuit eatSuit, bool isFirstRound, bool areDiamondsBroken,
                                           const TrixOptions& options,
                                           const std::vector<Domains>& currentDomains) const;
    std::optional<uint64_t> PlayablePlaces(const TrixPile& pile, CardRank starterCard) const;
    // The cards at those places, in hand order, into `into` (emptied first).
    void CardsAt(uint64_t places, CardBundle& into) const;
    // The first card at those places; none for no place. Inline, as the next one: asked on every
    // computer card.
    std::optional<Card> FirstCardAt(uint64_t places) const {
        if (places == 0) return std::nullopt;
        return cards[static_cast<size_t>(std::countr_zero(places))];
    }
    // A card at those places equals `card`.
    bool HasCardAt(const Card& card, uint64_t places) const {
        for (; places != 0; places &= places - 1)
            if (cards[static_cast<size_t>(std::countr_zero(places))] == card) return true;
        return false;
    }

    // Marks the card played as LegacyPlayer::PlayCard does, with the same throws. Every card of a
    // deal is played through here, so the hand's bits find its place instead of a search.
    void PlayHeldCard(const Card& card);

    bool DoIOnlyHaveActionCardsToPlay(bool checkForDiamonds, bool checkForQs, bool checkForK) const;
    bool DoIOnlyHaveDiamondsToPlay() const { return DoIOnlyHaveActionCardsToPlay(true, false, false); }
    bool IsCardTheOnlyPlayableCardOfSuit(const Card& card, CardSuit suitToCheck) const;

private:
    void ListenToEvents(ISeatEventSource& events);
    // The event handlers hold it weakly, so a seat removed from its game is never called again.
    std::shared_ptr<TrixPlayer*> selfHandle = std::make_shared<TrixPlayer*>(this);
    Controller& RequireController();
    [[noreturn]] void ThrowNoController() const;
    struct TrickRules;
    struct UnplayedCounts;
    bool IsCardPlayble(const Card& card, const TrickRules& rules) const;
    // The same for a card known to be held and unplayed.
    bool IsUnplayedCardPlayble(const Card& card, const TrickRules& rules) const;
    // Position in `cards` of the first held card equal to `card`, or -1.
    int32_t IndexInHand(const Card& card) const;

    // A hand of distinct deck cards as bits of hand places (bit i: cards[i]): the places of each
    // suit, of the queens and of the king of hearts, and each held card bit's place. The played
    // flags are bits of the same places, so the unplayed cards are one mask and a playable set
    // maps to the hand without a lookup per card. A hand with a repeated card or a card no deck
    // holds has none and goes through the card-by-card form instead.
    struct HandBits {
        static constexpr size_t MaxCards = 54;  // a longer hand must repeat a card

        // Card bits (CardBit) of the hand, for rules given as card bits (the layout).
        uint64_t heldCards = 0;
        // Places 0 to size - 1.
        uint64_t places = 0;
        // By suit value, the jokers last.
        std::array<uint64_t, 5> suits{};
        uint64_t queens = 0;
        uint64_t kingOfHearts = 0;
        // By card bit index; only the entries of heldCards are meaningful.
        std::array<uint8_t, MaxCards> place;

        // Fills the bits from the cards (the old ones are dropped); false for a hand that has none.
        bool Read(const std::vector<Card>& cards);
        // The place of a held card given as its card bit (one bit of heldCards).
        size_t PlaceOf(uint64_t cardBit) const {
            return place[static_cast<size_t>(std::countr_zero(cardBit))];
        }
        // The places of the led suit's cards; none for NotSet.
        uint64_t SuitPlaces(CardSuit suit) const;
        // The places of held cards given as card bits.
        uint64_t PlacesOf(uint64_t cardBits) const;
        uint64_t Unplayed(const PlayedFlags& played) const { return places & ~played.FirstWord(); }
        // The cards at the given places, in hand order.
        static void Append(const std::vector<Card>& cards, uint64_t at, CardBundle& into);
        static std::optional<Card> First(const std::vector<Card>& cards, uint64_t at);
    };
    // The bits of the hand as it is now; nullptr for a hand without them. The rules are asked
    // several times a move while the cards stay the same for the deal: the bits are kept with the
    // stamp of the cards they were read from and only redone when the cards have been written.
    const HandBits* ReadHandBits() const;
    // Read in place, so a new reading neither clears nor copies the place table.
    mutable HandBits readBits;
    mutable bool bitsRead = false;
    mutable bool hasBits = false;
    mutable uint64_t readStamp = 0;
};

}  // namespace oudiro

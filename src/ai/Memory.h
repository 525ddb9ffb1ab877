#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "ai/Card.h"
#include "ai/Deck.h"
#include "ai/MemoryAdjuster.h"
#include "runtime/OrderedMap.h"

namespace oudiro {

class Round;
class TrixPlayer;

using TrixPlayerList = std::vector<TrixPlayer*>;
using ListSuit = std::vector<Ai::Suit>;
using SuitPlayersDictionary = std::map<Ai::Suit, TrixPlayerList>;
using PlayerSuitDictionary = OrderedMap<TrixPlayer*, ListSuit>;

// The cards of one suit a seat's memory records, kept as a bit per value Two to Ace beside the
// object recorded for each, the deck made from them only when read: every seat's memory changes its
// records at every play, and its rules mostly ask whether a card is in. A card of another value
// makes the deck the record until the next Clear.
class SuitRecord {
public:
    // Empty, as at a deal; the deck can be read from the first Clear on.
    void Clear() {
        values = 0;
        deckRules = false;
        deckCurrent = false;
        known = true;
    }
    // As Clear and then Add of each card of `cards` whose value has no bit in `heldValues`, for
    // cards of distinct values Two to Ace: a deal starts the cards still out from the suit's 13,
    // less the hand's (Deck::SuitValueBits). A list given again must hold what it held at the last
    // Reset (the memory's lists of a suit's cards never change once made).
    void Reset(const Ai::CardList& cards, uint32_t heldValues);
    bool Known() const { return known; }
    // The recorded cards as a deck, made now unless current; std::out_of_range before the first
    // Clear.
    const Ai::Deck& Read();
    // While false, the bits are the record: Values() has bit v for a card of value v, and
    // ObjectOf(v) is its object.
    bool DeckRules() const { return deckRules; }
    uint32_t Values() const { return values; }
    const Ai::CardPtr& ObjectOf(int32_t value) const { return objects[static_cast<size_t>(value)]; }
    // As the deck's ContainsCard, for a card of this suit.
    bool Contains(const Ai::Card& card) const {
        if (deckRules) return deck.ContainsCard(card);
        // The bits hold no card of another value.
        return IsBitValue(card.value) && (values >> static_cast<uint32_t>(card.value) & 1) != 0;
    }
    // As the deck's AddCard and RemoveCard of a card of this suit, except that the bits skip the
    // removal's band check. Always inline: every play records in every seat's memory, and a call
    // left here keeps the card counter's play from inlining into the memory's.
    [[gnu::always_inline]] void Add(const Ai::CardPtr& card) { AddAs(card, card->value); }
    [[gnu::always_inline]] void Remove(const Ai::CardPtr& card) { RemoveAs(card, card->value); }
    // The same for a card of that value, which the bits need not read from the card: the card
    // objects lie apart from the records, and a play reaches every seat's.
    [[gnu::always_inline]] void AddAs(const Ai::CardPtr& card, Ai::CardValue value) {
        if (deckRules || !IsBitValue(value)) return AddToDeck(card);
        const uint32_t bit = uint32_t{1} << static_cast<uint32_t>(value);
        if ((values & bit) != 0) return;  // an equal card is in
        values |= bit;
        if (objects[static_cast<size_t>(value)] != card) [[unlikely]]
            Replace(card);
        deckCurrent = false;
    }
    [[gnu::always_inline]] void RemoveAs(const Ai::CardPtr& card, Ai::CardValue value) {
        if (deckRules) return deck.RemoveCard(card);
        if (!IsBitValue(value)) return;  // never held
        const uint32_t bit = uint32_t{1} << static_cast<uint32_t>(value);
        if ((values & bit) == 0) return;
        values &= ~bit;
        deckCurrent = false;
    }

private:
    static bool IsBitValue(Ai::CardValue value) {
        return value >= Ai::CardValue::Two && value <= Ai::CardValue::Ace;
    }
    // Add once the deck is the record, or for a card that makes it so.
    void AddToDeck(const Ai::CardPtr& card);
    // The card's object in place of its value's, which then is no longer the list's. Out of line:
    // a play records the object already there.
    [[gnu::noinline]] void Replace(const Ai::CardPtr& card);

    // The bits and the flags every play tests, on one cache line ahead of the objects.
    uint32_t values = 0;
    bool deckRules = false;
    bool deckCurrent = false;
    bool known = false;
    // An object is only read under its value's bit, so those of a last deal stay until replaced.
    std::array<Ai::CardPtr, 15> objects;
    Ai::Deck deck;
    // The list whose objects `objects` holds under every value of listValues, while no Add has
    // replaced one: every deal resets from the same list, and its objects need not be compared.
    const Ai::CardList* objectsOf = nullptr;
    uint32_t listValues = 0;
};

// The cards a seat has seen played, per real suit, read as decks; its rules only ask whether a card
// was played.
class PlayedCardDictionary {
public:
    // The suit's played cards; a suit that is not a real one, or a read before the first deal,
    // throws std::out_of_range.
    const Ai::Deck& at(Ai::Suit suit) const { return Of(suit).Read(); }
    // As at(card.suit).ContainsCard(card).
    bool Contains(const Ai::Card& card) const { return Of(card.suit).Contains(card); }
    // Every real suit empty, as at a deal.
    void Reset() {
        for (SuitRecord& suit : suits) suit.Clear();
    }
    // As at(card->suit).AddCard(card) and RemoveCard(card). Inline, as every play adds.
    void Add(const Ai::CardPtr& card) {
        if (card) Of(card->suit).Add(card);
    }
    // As Add, for a card of that suit and value.
    void AddAs(const Ai::CardPtr& card, Ai::Suit suit, Ai::CardValue value) {
        if (card) Of(suit).AddAs(card, value);
    }
    void Remove(const Ai::CardPtr& card);

private:
    // A read may make the deck.
    SuitRecord& Of(Ai::Suit suit) const {
        if (!Ai::IsRealSuit(suit) || !suits[static_cast<size_t>(suit) - 1].Known()) NoSuchSuit();
        return suits[static_cast<size_t>(suit) - 1];
    }
    [[noreturn]] static void NoSuchSuit();

    mutable std::array<SuitRecord, 4> suits;
};

// What one computer seat remembers of the current deal: played and outstanding cards per suit,
// who has shown a void, who led what, the partner's cards, revealed cards still out, and how often
// each suit was played. Fed by the seat's controller from the driver's events (after the shared
// round has seen them) and read by the rule nodes. Queries that take a suit need a real suit
// (None throws std::out_of_range); the partner queries need a team game.
class Memory {
public:
    Memory(TrixPlayer* player, Round* round, int32_t smartLevel);
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    TrixPlayer* const myPlayer;
    Round* const round;
    // The seat's current hand: the controller's currentDeck itself.
    Ai::Deck* myCards = nullptr;
    std::vector<TrixPlayer*> players;
    PlayedCardDictionary playedCardDictionary;
    SuitPlayersDictionary suitsPlayerEmptySuit;
    PlayerSuitDictionary playerEmptySuits;
    PlayerSuitDictionary playersStartingSuits;
    Ai::Deck teammatePlayedCards;
    TrixPlayer* teammate = nullptr;
    std::vector<TrixPlayer*> oponents;
    OrderedMap<TrixPlayer*, Ai::CardList> declaredPlayer;
    std::map<Ai::Suit, Ai::CardList> delcaredSuits;
    OrderedMap<Ai::CardPtr, TrixPlayer*, Ai::CardPtrHash, Ai::CardPtrEqual> declaredCards;
    // How often each real suit was played this deal, by suit number (flat, as every play of every
    // seat adds one); known from the first deal on.
    std::array<int32_t, 4> suitPlayTimes{};
    bool suitPlayTimesKnown = false;

    void SetPlayers(const std::vector<TrixPlayer*>& thePlayers);
    void SetTeammate(TrixPlayer* player);
    void SetPlayerCards(TrixPlayer* player, Ai::Deck& cards);

    void Initialize();
    // As playerEmptySuits[player]; a new list reuses the buffer of a last deal's.
    ListSuit& VoidsOf(TrixPlayer* player) {
        if (ListSuit* voids = playerEmptySuits.TryGet(player)) return *voids;
        return NewVoids(player);
    }
    void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card);
    // As OnCardPlayed(player, card) for a card of that suit and value, which the records then need
    // not read from the card, the shared round having taken it: `led` is the round's suit then and
    // `opened` whether the card was the trick's first.
    void OnCardPlayed(TrixPlayer* player, const Ai::CardPtr& card, Ai::Suit suit, Ai::CardValue value,
                      Ai::Suit led, bool opened);
    void OnForgetCard(const Ai::CardPtr& card);
    // A second record of the same card in one deal throws std::invalid_argument.
    void OnCardDeclared(TrixPlayer* player, const Ai::CardPtr& card);

    bool IsCardPlayed(const Ai::Card& card) const;
    Ai::CardPtr CurrentTopCard(Ai::Suit suit) const;
    Ai::CardPtr CurrentBottomCard(Ai::Suit suit) const;
    bool IsTopCard(const Ai::Card& card) const;
    bool IsBottomCard(const Ai::Card& card) const;
    bool IsAllCardsPlayed(Ai::Suit suit) const;
    int32_t NumberOfRemainingCards(Ai::Suit suit) const;
    // 100 when every other remaining card of the suit is lower (or none remains), else 0.
    int32_t RiskInSuit(Ai::Suit suit, const Ai::Card& card) const;
    // The chance, in percent, that someone is void in the suit (single precision, truncated).
    int32_t RiskOfTarneeb(Ai::Suit suit) const;
    ListSuit GetTeammateStartingSuits() const;
    ListSuit GetEnemyStartingSuits() const;
    bool TeammatePlayed() const;
    bool TeammateDoesNotHaveSuit(Ai::Suit suit) const;
    // The partner's risk, in percent, from playing the card.
    float WillHurtTeammate(const Ai::Card& card) const;
    bool IsSafeFromDeclares(Ai::Suit suit) const;
    int32_t TimesSuitPlayed(Ai::Suit suit) const {
        if (!suitPlayTimesKnown || !Ai::IsRealSuit(suit)) NoSuchSuit();
        return suitPlayTimes[static_cast<size_t>(suit) - 1];
    }
    // Takes the partner off the suit's list once (the stored list changes), then its length.
    int32_t NumberOfOpponentDoesntHaveSuit(Ai::Suit suit);
    bool DidTeammateDeclare() const { return declaredPlayer.contains(teammate); }
    const Ai::CardList& GetTeammateDeclares() const;
    Ai::CardList GetOpponentDeclares() const;

    const Ai::Deck& RemainingCards(Ai::Suit suit) const;
    // The card counter's changes to the cards still out of a real suit: every card of the suit not
    // in the hand (null for none), anew each deal; one card no longer out; one card out again. Each
    // is what the same change to the suit's remaining deck does. Inline where a play calls them.
    void ResetOutstanding(Ai::Suit suit, const Ai::Deck* hand);
    void TakeOutstanding(const Ai::CardPtr& card) {
        outstanding.at(static_cast<size_t>(card->suit) - 1).Remove(card);
    }
    void ReturnOutstanding(const Ai::CardPtr& card) {
        outstanding.at(static_cast<size_t>(card->suit) - 1).Add(card);
    }
    // The thirteen cards of a real suit, ascending, each deal as new (chance 0): made once per seat,
    // as every deal starts the remaining cards from them.
    const Ai::CardList& EveryCardOf(Ai::Suit suit);
    // The seat's own object of a card of a real suit and a value Two to Ace, the one its remaining
    // cards hold until the card is played (chance 0, as no rule scores the memory's cards); any
    // other card is made new. A play then records the card without making one.
    // The reference lasts until the next call.
    const Ai::CardPtr& CardOf(Ai::Suit suit, Ai::CardValue value) {
        const auto v = static_cast<int32_t>(value);
        if (Ai::IsRealSuit(suit) && v >= 2 && v <= 14) {
            const Ai::CardList& cards = everyCard[static_cast<size_t>(suit) - 1];
            if (!cards.empty()) return cards[static_cast<size_t>(v - 2)];
        }
        return FirstCardOf(suit, value);
    }

private:
    [[noreturn]] static void NoSuchSuit();
    Ai::CardList& EveryCardList(Ai::Suit suit);
    ListSuit& NewVoids(TrixPlayer* player);
    // CardOf before the suit's objects are made, or for any other card (kept in otherCard).
    const Ai::CardPtr& FirstCardOf(Ai::Suit suit, Ai::CardValue value);

    // The bits of a suit's cards still out; null where the deck answers: a suit that is not a real
    // one (the deck query throws), before the first deal, or a suit whose deck is the record.
    const SuitRecord* OutstandingOf(Ai::Suit suit) const {
        if (!Ai::IsRealSuit(suit) || !outstandingKnown) return nullptr;
        const SuitRecord& out = outstanding[static_cast<size_t>(suit) - 1];
        return out.DeckRules() ? nullptr : &out;
    }

    // The cards of each real suit still out, read through RemainingCards: every seat's memory
    // changes them at every play, and its own queries read the bits.
    mutable std::array<SuitRecord, 4> outstanding;
    bool outstandingKnown = false;

    std::array<Ai::CardList, 4> everyCard;
    // The objects of everyCard, made in one block the first time a suit's are asked for.
    Ai::CardObjects everyObjects;
    Ai::CardPtr otherCard;
    // Emptied void lists of the last deals, for their buffers.
    std::vector<ListSuit> spareVoids;

    // The updaters keep no state of their own, so one set serves every deal; called directly, as
    // every play reaches every seat's memory. Before the first deal they follow nothing.
    bool dealt = false;
    MemoryCardCounter cardCounter{*this};
    PlayersTracker playersTracker{*this};
    TeammateTracker teammateTracker{*this};
    DeclareTracker declareTracker{*this};
    RoundTracker roundTracker{*this};
};

}  // namespace oudiro

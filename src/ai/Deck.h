#pragma once

#include <cstdint>
#include <vector>

#include "ai/Card.h"
#include "ai/RanksDeck.h"
#include "ai/SuitsDeck.h"

namespace oudiro::Ai {

// A suit with its card count, while ordering suits.
struct SuitCount {
    Suit suit = Suit::None;
    int32_t Count = 0;
};

// A deck's cards in value order (stably), read-only to all but the deck. A card the deck adds on
// its own waits at the end until the list is next read: the played-card records take a card at
// every play and are seldom read in order, and an insertion would shift the list every time.
class DeckCardList {
public:
    const CardList& List() const {
        if (sorted != list.size()) Settle();
        return list;
    }
    operator const CardList&() const { return List(); }
    CardList::const_iterator begin() const { return List().begin(); }
    CardList::const_iterator end() const { return List().end(); }
    size_t size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    const CardPtr& operator[](size_t index) const { return List()[index]; }
    const CardPtr& at(size_t index) const { return List().at(index); }
    const CardPtr& front() const { return List().front(); }
    const CardPtr& back() const { return List().back(); }

private:
    friend class Deck;
    CardList& Settled() {
        List();
        return list;
    }
    // Each waiting card goes after the cards of its value, as it would have when added.
    void Settle() const;

    mutable CardList list;
    mutable size_t sorted = 0;  // the entries from here on wait, in the order added
};

// The computer player's card collection: a hand, the playable cards of a choice, the cards on the
// table. Its cards are kept sorted by value (stably) and indexed by suit and by suit and band.
// The chance store (which card object a chance goes to) is filled only by ReconstructDeck, so
// chance operations belong on decks built in one piece (a card added later fails with
// std::out_of_range). Decks share card objects, and with them chances, with the lists they were
// built from. `cards` is read-only to callers: the indexes follow the deck's own calls only.
//   Deck hand(cards);
//   hand.SetUpCardChances();
//   hand.ModifyCardChance(*queen, 50);
//   CardPtr best = hand.GetHighestChance();
class Deck {
public:
    Deck() = default;
    explicit Deck(const CardList& c) { ReconstructDeck(c); }

    DeckCardList cards;
    RanksDeck rankDeck;
    SuitsDeck suitsDeck;
    Suit currentTestingSuit = Suit::None;

    // Rebuilds every index from the cards, reusing this deck's buffers; currentTestingSuit stays.
    // A card of no real suit throws std::out_of_range, two equal cards std::invalid_argument; a
    // refused list leaves the deck as it was.
    void ReconstructDeck(const CardList& c);
    // As `*this = Deck(c)`, but reusing this deck's buffers.
    void Assign(const CardList& c) {
        ReconstructDeck(c);
        currentTestingSuit = Suit::None;
    }
    // As Assign(list) for a list of another deck, its cards or one suit's (or equal cards in the
    // same order): that deck checked, ordered and counted them, so its counts are taken over.
    void AssignListOf(const Deck& source, const CardList& list);
    // As Assign(list) and AssignListOf(source, list), the list's entries taken instead of copied and
    // the list left with the deck's former cards: a hand is made anew at every deal.
    void AssignTaking(CardList& list);
    void AssignListTaking(const Deck& source, CardList& list);
    // As AssignListOf(source, source.SuitCards(suit)), picked from the source's whole list: a hand
    // changes at every play, and its suit lists would be filled again for this alone.
    void AssignSuitOf(const Deck& source, Suit suit);
    // Nothing when an equal card is present; the chance store is not extended. A card of no real
    // suit throws std::out_of_range.
    void AddCard(const CardPtr& card);
    void AddCards(const CardList& list);
    // Nothing for null; the chance store keeps the card. A suit or band outside the enumerations
    // throws std::out_of_range.
    void RemoveCard(const CardPtr& card);
    void RemoveCard(const Card& card);

    int32_t Count() const { return static_cast<int32_t>(cards.size()); }
    // Replaces the list entry only; no index follows.
    CardPtr& operator[](size_t index) {
        suitsDeck.Settle(cards.List());
        return cards.Settled().at(index);
    }
    const CardPtr& operator[](size_t index) const { return cards.at(index); }

    // The cards of one band; a band outside the enumeration throws std::out_of_range.
    int32_t RankCount(CardRank rank) const { return rankDeck.RankCount(rank); }

    // Chances (plain wrapping 32-bit sums).
    void SetUpCardChances();
    void ModifyCardChance(const Card& card, int32_t chance);
    void ModifyCardChance(Suit suit, CardValue value, int32_t chance);
    // As ModifyCardChance, for a card of this deck's own lists (`cards` or a suit's list): the rules
    // that walk the candidates skip the search for the card they already hold.
    void ModifyOwnCardChance(const CardPtr& own, int32_t chance) {
        // A held card of the last rebuild is its own chance store.
        const int32_t bit = CardBit(*own);
        if (bit >= 0 && (storedMask >> bit & 1) != 0)
            own->chance = WrapAdd(own->chance, chance);
        else
            ModifyCardChance(*own, chance);
    }
    // startValue + modifier * (value - 2) for every card of allCards with value <= limit not in
    // exceptCards (null is empty).
    void ChangeChances(const CardList& allCards, int32_t startValue, int32_t modifier, CardValue limit,
                       const CardList* exceptCards);
    void ChangeChances(int32_t startValue, int32_t modifier, CardValue limit, const CardList* exceptCards);
    void ChangeSuitChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit,
                           const CardList* exceptCards);
    // As the two above, excepting the cards of a list of cards that all have a CardBit, given as
    // those bits (a contract's danger cards, excepted by many rules at every choice).
    void ChangeChances(int32_t startValue, int32_t modifier, CardValue limit, uint64_t exceptBits) {
        ChangeOwnChances(Suit::None, startValue, modifier, limit, exceptBits, nullptr);
    }
    void ChangeSuitChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit,
                           uint64_t exceptBits) {
        if (IsRealSuit(suit)) ChangeOwnChances(suit, startValue, modifier, limit, exceptBits, nullptr);
    }
    void IncreaseChancesOfSuit(Suit suit, int32_t chance);
    void IncreaseChancesOfSuit(Suit suit, int32_t chance, const CardList& exceptCards);
    // The greatest chance, ties to the later card; an empty deck throws std::out_of_range.
    CardPtr GetHighestChance() const;

    // Queries. A suit of None where a count is needed throws std::out_of_range.
    bool ContainsCard(const Card& card) const {
        const int32_t bit = CardBit(card);
        if (bit >= 0) return (heldMask >> bit & 1) != 0;
        return Contains(cards.list, card);
    }
    bool ContainsCard(const CardPtr& card) const { return card && ContainsCard(*card); }
    // The held cards of a real suit with a CardBit as bits by value: bit v for ContainsCard of
    // the suit's card of value v (0..15).
    uint32_t SuitValueBits(Suit suit) const {
        return static_cast<uint32_t>(heldMask >> (static_cast<int32_t>(suit) - 1) * 16) & 0xFFFF;
    }
    // At least one of them.
    bool ContainsCards(const CardList& testCards) const;
    // NaN for an empty deck.
    float GetAverage() const;
    // The live suit list; a shared empty list for None.
    const CardList& SuitCards(Suit suit) const {
        return IsRealSuit(suit) ? suitsDeck.List(suit, cards.List()) : NoCards();
    }
    // As !SuitCards(suit).empty(), from the counts: a suit's list is only made when read.
    bool HasSuitCards(Suit suit) const { return IsRealSuit(suit) && suitsDeck.CountOf(suit) > 0; }
    int32_t SuitCardsCount(Suit suit) const {
        if (!IsRealSuit(suit)) NoSuchSuit();
        return suitsDeck.CountOf(suit);
    }
    CardList SuitWinningCards(Suit suit) const { return GetSuitRankCards(suit, CardRank::WinningCard); }
    CardList SuitHighCards(Suit suit) const { return GetSuitRankCards(suit, CardRank::HighCard); }
    CardList SuitMiddleCards(Suit suit) const { return GetSuitRankCards(suit, CardRank::MiddleCard); }
    CardList SuitLowCards(Suit suit) const { return GetSuitRankCards(suit, CardRank::LowCard); }
    CardList SuitSafeCards(Suit suit) const { return GetSuitRankCards(suit, CardRank::SafeCard); }
    int32_t WinningCardCount() const { return RankCount(CardRank::WinningCard); }
    int32_t HighCardCount() const { return RankCount(CardRank::HighCard); }
    int32_t MiddleCardCount() const { return RankCount(CardRank::MiddleCard); }
    int32_t LowCardCount() const { return RankCount(CardRank::LowCard); }
    int32_t SafeCardCount() const { return RankCount(CardRank::SafeCard); }
    // Suit None tests currentTestingSuit.
    bool ContainsWinningCard(Suit suit) const;
    bool ContainsHighCard(Suit suit) const;
    bool ContainsLowCard(Suit suit) const;
    bool IsEmptySuit(Suit suit) const { return SuitCardsCount(suit) == 0; }
    bool IsDirtySuit(Suit suit) const { return SuitCardsCount(suit) == 1; }
    bool IsLowSuit(Suit suit) const { return SuitCardsCount(suit) == 2; }
    bool IsSupported(Suit suit) const { return SuitCardsCount(suit) > 3; }
    // The first matching suit becomes currentTestingSuit; none leaves it as it was.
    bool HasEmptySuit();
    bool HasDirtySuit();
    bool HasLowSuit();
    bool HasLowOrDirty();
    std::vector<Suit> GetEmptySuits() const;
    std::vector<Suit> GetDirtySuits() const;
    std::vector<Suit> GetLowSuits() const;
    // Suits holding a card, fewest first (ties in suit order), less those of dontContain.
    std::vector<Suit> GetSuitsByMinimumCount(const std::vector<Suit>& dontContain) const;
    // The shortest other suit holding a card (the earlier suit on a tie); None when there is none.
    Suit GetLowestSuitOtherThan(Suit suit) const;
    const CardPtr& MinCardInSuit(Suit suit) const;
    const CardPtr& GetLowestSuitCard(Suit suit) const { return MinCardInSuit(suit); }
    const CardPtr& GetHighestSuitCard(Suit suit) const;
    // The lowest card of the card's suit is lower than it (an empty suit answers true).
    bool ContainsLessThan(const Card& card) const;
    // Ascending.
    CardList GetCardsLowerThan(const Card& card) const;
    // From the highest down.
    CardList GetCardsHigherThan(const Card& card) const;
    // The highest card below it; else the lowest of the suit; else EmptyCard.
    CardPtr GetHighestCardLowerThan(const Card& card) const;
    // Every card of each run of at least two consecutive values starting inside min..max.
    CardList GetConsecutiveCards(CardValue min, CardValue max, Suit suit) const;
    bool IsDangerous(Suit suit) const;

    // The cards of the other three suits, suit by suit, each ascending.
    CardList GetCardsOfSuitOtherThan(Suit suit) const;
    // The suit's count minus 3.
    int32_t SuitDifferenceSupported(Suit suit) const { return SuitCardsCount(suit) - 3; }
    // The highest card of the suit, or EmptyCard.
    const CardPtr& MaxCardInSuit(Suit suit) const { return GetHighestSuitCard(suit); }
    // Ascending; a suit or band outside the enumerations throws std::out_of_range.
    CardList GetSuitRankCards(Suit suit, CardRank rank) const;
    int32_t GetSuitRankCardsCount(Suit suit, CardRank rank) const {
        return rankDeck.GetSuitRankCardsCount(suit, rank);
    }

private:
    static const CardList& NoCards();
    [[noreturn]] static void NoSuchSuit();
    std::vector<Suit> SuitsWithCount(int32_t count) const;
    bool FindSuitWithCount(int32_t count);
    // The held card equal to it, or the end of the list.
    CardList::iterator FindEqual(const Card& card);
    // The card object a chance for (suit, value) goes to; std::out_of_range when there is none.
    Card& StoredCard(const Card& card);
    // ReconstructDeck's checks of a list, which throw before anything changes; the CardBits of its cards.
    static uint64_t CheckedBits(const CardList& c);
    // The rest of ReconstructDeck once the list is in place.
    void IndexOwnList(uint64_t bits);
    // The rest of AssignListOf once the list is in place.
    void TakeCountsOf(const Deck& source);
    // ChangeChances over this deck's own cards, of one suit only unless suit is None.
    void ChangeOwnChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit,
                          const CardList* exceptCards);
    // The same with the excepted cards of a CardBit as bits; apart lists the other excepted cards
    // (null for none).
    void ChangeOwnChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit, uint64_t except,
                          const CardList* apart);

    // The held cards by CardBit: the hand-sized membership tests ask for every card of every choice,
    // and a mask answers without a scan.
    uint64_t heldMask = 0;
    // The chance store: the cards of the last rebuild with such a bit, and apart from them the
    // stored cards since removed and the stored cards of other values.
    uint64_t storedMask = 0;
    CardList storedApart;
};

}  // namespace oudiro::Ai

/*
 * Keeps one seat's picture of a deal and answers the rules' questions from it. SetPlayerCards
 * opens a deal: it takes the hand and runs Initialize, which empties the maps and restarts the
 * trackers. ResetOutstanding loads a suit's thirteen cards less the hand as value bits. Queries on
 * the cards still out use those bits through OutstandingOf and turn to the deck from
 * RemainingCards when there are none to use, so both branches must give the same answer. The card
 * objects in everyCard outlive the deals and are shared with the records.
 */
#include "ai/Memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "ai/Round.h"
#include "cards/PlayedFlags.h"

namespace oudiro {

Memory::Memory(TrixPlayer* player, Round* theRound, int32_t) : myPlayer(player), round(theRound) {}

// SetPlayers and SetTeammate may come in either order, as each leaves the partner out of oponents.
// SetTeammate only removes, so after a change of partner the former one returns to the list only
// through another SetPlayers.
void Memory::SetPlayers(const std::vector<TrixPlayer*>& thePlayers) {
    players = thePlayers;
    oponents.clear();
    for (TrixPlayer* p : players)
        if (p != myPlayer && p != teammate) oponents.push_back(p);
}

void Memory::SetTeammate(TrixPlayer* player) {
    teammate = player;
    oponents.erase(std::remove(oponents.begin(), oponents.end(), player), oponents.end());
}

// Keeps a pointer to the hand, not a copy, so the deck must outlive its use here. Each call also
// starts the memory over.
void Memory::SetPlayerCards(TrixPlayer*, Ai::Deck& cards) {
    myCards = &cards;
    Initialize();
}

const Ai::Deck& SuitRecord::Read() {
    if (!known) throw std::out_of_range("map::at");
    if (deckRules || deckCurrent) return deck;
    Ai::CardList list;
    list.reserve(13);
    // Clearing the lowest set bit on each pass lists the cards in ascending value: bits 2 and 9
    // give objects[2], then objects[9].
    for (uint32_t bits = values; bits != 0; bits &= bits - 1)
        list.push_back(objects[static_cast<size_t>(std::countr_zero(bits))]);
    deck.AssignTaking(list);
    deckCurrent = true;
    return deck;
}

void SuitRecord::Reset(const Ai::CardList& cards, uint32_t heldValues) {
    Clear();
    // Lists are compared by address alone, so a list changed in place would go unnoticed and its
    // old objects would stay in use.
    if (objectsOf != &cards) {
        // Every card's object is taken, the held ones' too: an object is only read under its bit.
        listValues = 0;
        for (const Ai::CardPtr& card : cards) {
            const auto v = static_cast<size_t>(card->value);
            listValues |= uint32_t{1} << v;
            if (objects[v] != card) objects[v] = card;
        }
        objectsOf = &cards;
    }
    // A full suit sets bits 2 to 14; a hand holding the Three and the Ace clears bits 3 and 14,
    // which leaves eleven cards out.
    values = listValues & ~heldValues;
}

void SuitRecord::Replace(const Ai::CardPtr& card) {
    objects[static_cast<size_t>(card->value)] = card;
    // Forgetting the list makes the next Reset copy its objects again; otherwise the replaced
    // object would carry over into the next deal.
    objectsOf = nullptr;
}

void SuitRecord::AddToDeck(const Ai::CardPtr& card) {
    // The deck must be brought up to date before deckRules is set, because Read returns it as it
    // stands from then on and cards known only by their bits would be lost.
    Read();
    deckRules = true;
    deck.AddCard(card);
}

void PlayedCardDictionary::Remove(const Ai::CardPtr& card) {
    if (!card) return;
    SuitRecord& played = Of(card->suit);
    // As the deck's removal, which checks the card's band first.
    Ai::RanksDeck::Check(card->suit, card->rank);
    played.Remove(card);
}

void PlayedCardDictionary::NoSuchSuit() {
    throw std::out_of_range("map::at");
}

namespace {

template <class Map>
bool KeyedByRealSuits(const Map& map) {
    // Equal size plus the presence of every real suit proves that there is no other key, such as
    // None.
    return map.size() == std::size(Ai::RealSuits) &&
           std::all_of(std::begin(Ai::RealSuits), std::end(Ai::RealSuits),
                       [&](Ai::Suit suit) { return map.count(suit) == 1; });
}

// The players tracker gives every real suit an empty list and the round tracker a zero: when those
// are exactly the keys, the entries are kept and emptied instead of made again.
void ClearUnlessRealSuits(SuitPlayersDictionary& lists) {
    if (!KeyedByRealSuits(lists)) return lists.clear();
    for (auto& [suit, players] : lists) players.clear();
}

}  // namespace

void Memory::Initialize() {
    ClearUnlessRealSuits(suitsPlayerEmptySuit);
    // The lists are moved out before the map is cleared, since clearing would free the buffers
    // that NewVoids hands out again.
    for (auto& [player, voids] : playerEmptySuits) {
        voids.clear();
        spareVoids.push_back(std::move(voids));
    }
    playerEmptySuits.clear();
    // The players tracker gives every player an empty list: when those are exactly the keys, in
    // order, the lists are kept for it to empty.
    if (!std::equal(playersStartingSuits.begin(), playersStartingSuits.end(), players.begin(), players.end(),
                    [](const auto& entry, TrixPlayer* player) { return entry.first == player; }))
        playersStartingSuits.clear();
    declaredPlayer.clear();
    delcaredSuits.clear();
    declaredCards.clear();
    cardCounter.Initialize();
    playersTracker.Initialize();
    teammateTracker.Initialize();
    declareTracker.Initialize();
    roundTracker.Initialize();
    dealt = true;
}

void Memory::OnCardDeclared(TrixPlayer* player, const Ai::CardPtr& card) {
    // The duplicate check comes first, so a refused record leaves the lists as they were.
    if (declaredCards.contains(card))
        throw std::invalid_argument("An item with the same key has already been added: " + card->ToString());
    // The same card goes into three views, by player, by suit and by card; IsSafeFromDeclares goes
    // from the suit's view to the holder in the card's view, so they must change together.
    declaredPlayer[player].push_back(card);
    delcaredSuits[card->suit].push_back(card);
    declaredCards.Add(card, player);
}

void Memory::NoSuchSuit() {
    throw std::out_of_range("map::at");
}

bool Memory::IsCardPlayed(const Ai::Card& card) const {
    return playedCardDictionary.Contains(card);
}

const Ai::Deck& Memory::RemainingCards(Ai::Suit suit) const {
    if (!Ai::IsRealSuit(suit)) throw std::out_of_range("map::at");
    return outstanding[static_cast<size_t>(suit) - 1].Read();
}

void Memory::ResetOutstanding(Ai::Suit suit, const Ai::Deck* hand) {
    const Ai::CardList& cards = EveryCardOf(suit);
    // Without a hand the mask is 0, and all thirteen cards count as still out.
    outstanding.at(static_cast<size_t>(suit) - 1)
        .Reset(cards, hand != nullptr ? hand->SuitValueBits(suit) : 0);
    outstandingKnown = true;
}

// The player must have no entry yet, as VoidsOf checks: the new list is read back as the map's
// last entry.
ListSuit& Memory::NewVoids(TrixPlayer* player) {
    ListSuit voids;
    if (!spareVoids.empty()) {
        voids = std::move(spareVoids.back());
        spareVoids.pop_back();
    }
    playerEmptySuits.insert(player, std::move(voids));
    return playerEmptySuits.ValueAt(playerEmptySuits.size() - 1);
}

namespace {

// The values below v among the bits, and above it.
int32_t CountBelow(uint32_t values, int32_t v) {
    // The two guards keep the shift within 0 to 31, as shifting a 32-bit value by 32 is undefined.
    // With bits 2, 5 and 9 and v = 5, the mask keeps bit 2 and the count is 1.
    if (v <= 0) return 0;
    if (v >= 32) return CountBits(values);
    return CountBits(values & ((uint32_t{1} << v) - 1));
}
// Shifting by v + 1 drops v itself along with the lower values: bits 2, 5 and 9 with v = 5 leave
// only the 9. From v = 31 the shift would be too wide.
int32_t CountAbove(uint32_t values, int32_t v) {
    if (v < 0) return CountBits(values);
    if (v >= 31) return 0;
    return CountBits(values >> (v + 1));
}

}  // namespace

Ai::CardPtr Memory::CurrentTopCard(Ai::Suit suit) const {
    // The highest set bit is the top value: with bits 2 and 14 there are 17 leading zeros, and 31
    // - 17 is 14. Empty bits are answered first because they would give the index -1.
    if (const SuitRecord* out = OutstandingOf(suit))
        return out->Values() == 0 ? Ai::Card::EmptyCard()
                                  : out->ObjectOf(31 - std::countl_zero(out->Values()));
    return RemainingCards(suit).GetHighestSuitCard(suit);
}

Ai::CardPtr Memory::CurrentBottomCard(Ai::Suit suit) const {
    if (const SuitRecord* out = OutstandingOf(suit))
        return out->Values() == 0 ? Ai::Card::EmptyCard() : out->ObjectOf(std::countr_zero(out->Values()));
    return RemainingCards(suit).GetLowestSuitCard(suit);
}

// With none of the suit left, any card is the top one. A card that is itself still out also
// passes, since equal values count.
bool Memory::IsTopCard(const Ai::Card& card) const {
    if (const SuitRecord* out = OutstandingOf(card.suit)) {
        if (out->Values() == 0) return true;
        return static_cast<int32_t>(card.value) >= 31 - std::countl_zero(out->Values());
    }
    const Ai::Deck& remaining = RemainingCards(card.suit);
    if (remaining.Count() == 0) return true;
    return card.value >= remaining.GetHighestSuitCard(card.suit)->value;
}

bool Memory::IsBottomCard(const Ai::Card& card) const {
    if (const SuitRecord* out = OutstandingOf(card.suit)) {
        // An exhausted suit has no bottom card, the opposite of the answer IsTopCard gives.
        if (out->Values() == 0) return false;
        return std::countr_zero(out->Values()) >= static_cast<int32_t>(card.value);
    }
    const Ai::Deck& remaining = RemainingCards(card.suit);
    if (remaining.Count() == 0) return false;
    return remaining.GetLowestSuitCard(card.suit)->value >= card.value;
}

bool Memory::IsAllCardsPlayed(Ai::Suit suit) const {
    return NumberOfRemainingCards(suit) == 0;
}

int32_t Memory::NumberOfRemainingCards(Ai::Suit suit) const {
    if (const SuitRecord* out = OutstandingOf(suit)) return CountBits(out->Values());
    return RemainingCards(suit).Count();
}

// With 3, 5 and 9 remaining, a 10 has all three below it and gives 100. The 9 is left out of its
// own count, so 2 of 2 are lower and it also gives 100; the 5 has 1 of 2 and gives 0.
int32_t Memory::RiskInSuit(Ai::Suit suit, const Ai::Card& card) const {
    // Counted as a copy of the remaining deck without the card would count: the removal refuses a
    // suit or band outside the enumerations.
    Ai::RanksDeck::Check(card.suit, card.rank);
    int64_t count = 0;
    int64_t lower = 0;
    if (const SuitRecord* out = OutstandingOf(suit)) {
        const bool held = card.suit == suit && out->Contains(card);
        count = CountBits(out->Values()) - (held ? 1 : 0);
        lower = CountBelow(out->Values(), static_cast<int32_t>(card.value));
    } else {
        const Ai::Deck& remaining = RemainingCards(suit);
        count = remaining.Count() - (remaining.ContainsCard(card) ? 1 : 0);
        lower = std::count_if(remaining.cards.begin(), remaining.cards.end(),
                              [&card](const Ai::CardPtr& c) { return c->value < card.value; });
    }
    // An empty count has to leave here, before it can become the divisor below.
    if (count == 0) return 100;
    // A whole-number quotient: 100 only when every other remaining card is lower. Mostly some
    // card is higher, and the quotient is 0 without a 64-bit division, asked for every candidate.
    if (lower < count) return 0;
    return static_cast<int32_t>(lower / count) * 100;
}

// Filled once and in ascending order, so value v sits at position v - 2, which CardOf and
// FirstCardOf index directly. The list must not change afterwards, because SuitRecord::Reset knows
// it by its address.
Ai::CardList& Memory::EveryCardList(Ai::Suit suit) {
    Ai::CardList& cards = everyCard.at(static_cast<size_t>(suit) - 1);
    if (cards.empty())
        for (int32_t v = 2; v <= 14; ++v)
            cards.push_back(*everyObjects.Find(suit, static_cast<Ai::CardValue>(v)));
    return cards;
}

const Ai::CardList& Memory::EveryCardOf(Ai::Suit suit) {
    Ai::CardList& cards = EveryCardList(suit);
    // The objects are shared across deals, so a chance left on one would otherwise show up in the
    // next deal.
    for (const Ai::CardPtr& card : cards) card->chance = 0;
    return cards;
}

const Ai::CardPtr& Memory::FirstCardOf(Ai::Suit suit, Ai::CardValue value) {
    const auto v = static_cast<int32_t>(value);
    // The result is a reference, so a newly made card is parked in otherCard; a reference to a
    // temporary would dangle.
    if (!Ai::IsRealSuit(suit) || v < 2 || v > 14) return otherCard = Ai::Card::Make(suit, value);
    return EveryCardList(suit)[static_cast<size_t>(v - 2)];
}

namespace {

// The share is (n - 1)(n - 2) / n²: for n = 4 it is 6 / 16, so the risk is 62.5, cut to 62. One or
// two cards give 100. n must not be 0, which RiskOfTarneeb answers beforehand.
int32_t TarneebRisk(int32_t n) {
    // Single precision on purpose: n = 10 gives 27 here and 28 in double.
    const float share = static_cast<float>((n - 1) * (n - 2)) / static_cast<float>(n * n);
    const float risk = (1.0f - share) * 100.0f;
    return static_cast<int32_t>(risk);
}

}  // namespace

int32_t Memory::RiskOfTarneeb(Ai::Suit suit) const {
    // A player already listed as void makes the risk certain, whatever the count. A suit without
    // an entry in the map throws std::out_of_range.
    if (!suitsPlayerEmptySuit.at(suit).empty()) return 100;
    const int32_t n = NumberOfRemainingCards(suit);
    if (n == 0) return 100;
    // A suit's counts are few and asked for every candidate: their answers are worked out once.
    static const std::array<int32_t, 14> bySuitCount = [] {
        std::array<int32_t, 14> table{};
        for (int32_t count = 1; count < 14; ++count) table[static_cast<size_t>(count)] = TarneebRisk(count);
        return table;
    }();
    if (n > 0 && n < 14) return bySuitCount[static_cast<size_t>(n)];
    return TarneebRisk(n);
}

ListSuit Memory::GetTeammateStartingSuits() const {
    return playersStartingSuits.at(teammate);
}

ListSuit Memory::GetEnemyStartingSuits() const {
    ListSuit result;
    // The suits are joined in seat order with repeats kept, and a player without a list adds
    // nothing.
    for (TrixPlayer* p : players) {
        if (p == teammate || p == myPlayer) continue;
        if (const ListSuit* suits = playersStartingSuits.TryGet(p))
            result.insert(result.end(), suits->begin(), suits->end());
    }
    return result;
}

bool Memory::TeammatePlayed() const {
    return round->DidPlayerPlay(teammate);
}

// False means only that no void is recorded for the partner, not that he holds the suit.
bool Memory::TeammateDoesNotHaveSuit(Ai::Suit suit) const {
    const ListSuit* suits = playerEmptySuits.TryGet(teammate);
    return suits != nullptr && std::find(suits->begin(), suits->end(), suit) != suits->end();
}

// Once the partner has played, the card matters only while he is the one eating: as the trick's
// fourth card it gives 100, earlier it gives RiskInSuit. Before he plays, a recorded void gives 0,
// three or more cards of the suit already played by him give 20, and otherwise the odds below
// decide.
float Memory::WillHurtTeammate(const Ai::Card& card) const {
    if (TeammatePlayed()) {
        if (round->EatingPlayer() != teammate) return 0.0f;
        return round->PlayedCardsCount() == 3 ? 100.0f : static_cast<float>(RiskInSuit(card.suit, card));
    }
    if (TeammateDoesNotHaveSuit(card.suit)) return 0.0f;
    if (teammatePlayedCards.SuitCardsCount(card.suit) >= 3) return 20.0f;
    // Counts the opponents with no recorded void in the suit, those who could hold a higher card
    // in the partner's place.
    int32_t a = 0;
    for (TrixPlayer* p : players) {
        if (p == teammate || p == myPlayer) continue;
        const ListSuit* voids = playerEmptySuits.TryGet(p);
        if (voids == nullptr || std::find(voids->begin(), voids->end(), card.suit) == voids->end()) ++a;
    }
    const SuitRecord* out = OutstandingOf(card.suit);
    const int32_t h = out != nullptr
                          ? CountAbove(out->Values(), static_cast<int32_t>(card.value))
                          : static_cast<int32_t>(RemainingCards(card.suit).GetCardsHigherThan(card).size());
    // If each of the h higher cards is equally likely to lie with the partner or any of the a
    // opponents, this gives the chance that he holds at least one. With a = 2 and h = 3 the power
    // is 8/27 and the result about 70; with h = 0 it is 0.
    const float base = static_cast<float>(a) / static_cast<float>(a + 1);
    const float power = static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(h)));
    return (1.0f - power) * 100.0f;
}

bool Memory::IsSafeFromDeclares(Ai::Suit suit) const {
    auto it = delcaredSuits.find(suit);
    if (it == delcaredSuits.end() || it->second.empty()) return true;
    // Safe once every holder of a revealed card of the suit has played to this trick: none of
    // them can still drop it here.
    for (const Ai::CardPtr& card : it->second) {
        TrixPlayer* const* holder = declaredCards.TryGet(card);
        // A card with no recorded holder counts as unsafe.
        if (holder == nullptr || !round->DidPlayerPlay(*holder)) return false;
    }
    return true;
}

int32_t Memory::NumberOfOpponentDoesntHaveSuit(Ai::Suit suit) {
    TrixPlayerList& list = suitsPlayerEmptySuit.at(suit);
    // RiskOfTarneeb reads this same list: if the partner was its only entry, that risk is no
    // longer a flat 100 after this call.
    if (auto it = std::find(list.begin(), list.end(), teammate); it != list.end()) list.erase(it);
    return static_cast<int32_t>(list.size());
}

const Ai::CardList& Memory::GetTeammateDeclares() const {
    // A lasting empty list lets the method return a reference even when the partner has declared
    // nothing.
    static const Ai::CardList none;
    const Ai::CardList* list = declaredPlayer.TryGet(teammate);
    return list == nullptr ? none : *list;
}

// Grouped by opponent in the order of oponents, and within each in the order declared.
Ai::CardList Memory::GetOpponentDeclares() const {
    Ai::CardList result;
    for (TrixPlayer* p : oponents)
        if (const Ai::CardList* list = declaredPlayer.TryGet(p))
            result.insert(result.end(), list->begin(), list->end());
    return result;
}

}  // namespace oudiro

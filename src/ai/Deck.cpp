/*
 * Keeps distinct cards in value order, with counts per suit and rank and bit masks that answer
 * most membership questions. A rebuild (ReconstructDeck or the Assign methods) fills every index,
 * while AddCard and RemoveCard adjust them one card at a time. heldMask tells what is in the deck
 * now; storedMask and storedApart tell which objects were there at the last rebuild, and chance
 * changes go to those objects. Rules add to the chances, then GetHighestChance picks the card. The
 * suit searches leave their find in currentTestingSuit, which the Contains queries read when given
 * no suit.
 */
#include "ai/Deck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

namespace oudiro::Ai {

const CardList& Deck::NoCards() {
    // One list for the whole run, so a reference to it stays valid whatever happens to a deck.
    static const CardList none;
    return none;
}

void Deck::NoSuchSuit() {
    throw std::out_of_range("no such suit in the deck");
}

// An insertion sort of the cards waiting behind the first `sorted` entries. Taking the upper bound
// puts a card after those of equal value: with 2, 5, 9 in order and another 5 waiting, the place
// is index 2 and the rotation gives 2, 5, 5, 9.
void DeckCardList::Settle() const {
    const auto lower = [](CardValue value, const CardPtr& c) { return value < c->value; };
    for (; sorted < list.size(); ++sorted) {
        const auto waiting = list.begin() + static_cast<std::ptrdiff_t>(sorted);
        const auto at = std::upper_bound(list.begin(), waiting, (*waiting)->value, lower);
        std::rotate(at, waiting, waiting + 1);
    }
}

// Changes nothing in the deck, so a list refused here leaves the deck as it was. Entries must not
// be null.
uint64_t Deck::CheckedBits(const CardList& c) {
    // The index errors before the duplicates.
    for (const CardPtr& card : c) {
        if (!IsRealSuit(card->suit)) throw std::out_of_range("a deck holds cards of the four suits only");
        RanksDeck::Check(card->suit, card->rank);
    }
    uint64_t seen = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Card& card = *c[i];
        const int32_t bit = CardBit(card);
        // A Queen of Diamonds has bit (2 - 1) * 16 + 12 = 28. A card whose value has no bit is
        // compared with the cards before it instead, and is missing from the returned mask.
        const bool twice = bit >= 0 ? (seen >> bit & 1) != 0
                                    : std::any_of(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(i),
                                                  [&](const CardPtr& other) { return card.Equals(*other); });
        if (twice)
            throw std::invalid_argument("An item with the same key has already been added: " +
                                        card.ToString());
        if (bit >= 0) seen |= uint64_t{1} << bit;
    }
    return seen;
}

// Unlike the Assign methods below, this leaves currentTestingSuit as it was.
void Deck::ReconstructDeck(const CardList& c) {
    const uint64_t seen = CheckedBits(c);
    // `c` may be this deck's own list.
    if (&c != &cards.list) cards.list.assign(c.begin(), c.end());
    IndexOwnList(seen);
}

void Deck::AssignTaking(CardList& list) {
    const uint64_t seen = CheckedBits(list);
    // The caller's list receives the deck's former cards, so neither list is copied. The check has
    // to come first, while the caller's list is still untouched.
    cards.list.swap(list);
    IndexOwnList(seen);
    currentTestingSuit = Suit::None;
}

void Deck::IndexOwnList(uint64_t seen) {
    SortByValue(cards.list);
    cards.sorted = cards.list.size();
    // One pass fills every index; the checks above leave nothing here to refuse.
    rankDeck.Clear();
    suitsDeck.Clear();
    storedApart.clear();
    for (const CardPtr& card : cards.list) {
        rankDeck.AddCard(*card);
        suitsDeck.Added(card->suit);
        // Cards without a bit cannot be marked in storedMask, so they are kept here for StoredCard
        // to find.
        if (CardBit(*card) < 0) storedApart.push_back(card);
    }
    // Both masks start alike and part later: an added card enters heldMask only, and a removed one
    // leaves both.
    heldMask = seen;
    storedMask = seen;
}

// `list` must hold all of the source's cards or all of one suit, in value order: nothing is
// checked or sorted on this path, and the counts are taken over from the source.
void Deck::AssignListOf(const Deck& source, const CardList& list) {
    if (&source == this) return Assign(list);
    cards.list.assign(list.begin(), list.end());
    TakeCountsOf(source);
}

void Deck::AssignListTaking(const Deck& source, CardList& list) {
    if (&source == this) return AssignTaking(list);
    cards.list.swap(list);
    TakeCountsOf(source);
}

void Deck::AssignSuitOf(const Deck& source, Suit suit) {
    if (&source == this) {
        // A copy is needed, as the rebuild in Assign changes the suit lists that SuitCards refers
        // to.
        const CardList list = SuitCards(suit);
        return Assign(list);
    }
    OverwriteWith(cards.list, source.cards.List(),
                  [suit](const CardPtr& card) { return card->suit == suit; });
    TakeCountsOf(source);
}

void Deck::TakeCountsOf(const Deck& source) {
    const CardList& list = cards.list;
    cards.sorted = cards.list.size();
    // The list is all of the source's cards or one suit's, so the counts are the source's.
    if (list.size() == source.cards.size()) {
        rankDeck = source.rankDeck;
        suitsDeck.CountsOf(source.suitsDeck);
        heldMask = source.heldMask;
    } else if (list.empty()) {
        rankDeck.Clear();
        suitsDeck.Clear();
        heldMask = 0;
    } else {
        // The first card names the suit for the whole list.
        const Suit suit = list.front()->suit;
        rankDeck.CountsOf(source.rankDeck, suit);
        suitsDeck.CountsOf(source.suitsDeck, suit);
        // Each suit owns 16 bits, so for Clubs (3) the window is shifted by 32 and keeps bits 32
        // to 47.
        heldMask = source.heldMask & uint64_t{0xFFFF} << (static_cast<int32_t>(suit) - 1) * 16;
    }
    storedApart.clear();
    // Fewer bits than cards means that some card has no bit, and only then is the list searched
    // for them.
    if (static_cast<size_t>(std::popcount(heldMask)) != cards.list.size())
        for (const CardPtr& card : cards.list)
            if (CardBit(*card) < 0) storedApart.push_back(card);
    storedMask = heldMask;
    currentTestingSuit = Suit::None;
}

void Deck::AddCard(const CardPtr& card) {
    // A null card or one equal to a held card is ignored, which keeps the cards distinct.
    if (!card || ContainsCard(*card)) return;
    if (!IsRealSuit(card->suit)) throw std::out_of_range("a deck holds cards of the four suits only");
    rankDeck.AddCard(*card);
    // It takes its place in the list when the list is next read.
    cards.list.push_back(card);
    suitsDeck.Added(card->suit);
    // storedMask stays as it is: until the next rebuild, a chance change for this card throws,
    // unless an equal card is in storedApart.
    if (const int32_t bit = CardBit(*card); bit >= 0) heldMask |= uint64_t{1} << bit;
}

void Deck::AddCards(const CardList& list) {
    for (const CardPtr& card : list) AddCard(card);
}

void Deck::RemoveCard(const CardPtr& card) {
    if (card) RemoveCard(*card);
}

void Deck::RemoveCard(const Card& card) {
    // Runs before the membership test, so a suit or rank it refuses is reported even when the deck
    // does not hold the card.
    RanksDeck::Check(card.suit, card.rank);
    const int32_t bit = CardBit(card);
    if (bit >= 0 && (heldMask >> bit & 1) == 0) return;
    const auto at = FindEqual(card);
    if (at == cards.list.end()) return;
    // Holding the pointer keeps the object alive past the erase, for the counts and the store
    // below.
    CardPtr removed = std::move(*at);
    cards.list.erase(at);
    // FindEqual has put the whole list in order, and erasing one entry keeps it so.
    cards.sorted = cards.list.size();
    rankDeck.RemoveCard(*removed);
    suitsDeck.Removed(removed->suit);
    if (bit < 0) return;
    heldMask &= ~(uint64_t{1} << bit);
    if ((storedMask >> bit & 1) != 0) {
        // The store keeps the object itself, even where an equal card is added back.
        storedMask &= ~(uint64_t{1} << bit);
        storedApart.push_back(std::move(removed));
    }
}

CardList::iterator Deck::FindEqual(const Card& card) {
    // The list is in value order, so the first equal card lies in the run of its value.
    CardList& list = cards.Settled();
    const auto lower = [](const CardPtr& c, CardValue value) { return c->value < value; };
    auto at = list.end();
    const int32_t bit = CardBit(card);
    if (bit >= 0 && static_cast<size_t>(std::popcount(heldMask)) == list.size()) {
        // Every held card has a bit, so the run starts after the held cards of lower values, counted
        // in every suit's lane at once: the hand loses a card this way at every play of its own. The
        // place is checked against its neighbours, as an entry replaced through operator[] is not
        // in the bits.
        const uint64_t below = ((uint64_t{1} << (bit & 15)) - 1) * uint64_t{0x0001000100010001};
        // Looking for the Five of Clubs (bit 37) among Two of Spades, Four of Hearts and Five of
        // Clubs, the mask covers values 0 to 4 of each suit and counts two cards, so the run
        // starts at index 2.
        const auto start = list.begin() + std::popcount(heldMask & below);
        if ((start == list.begin() || lower(*(start - 1), card.value)) &&
            (start == list.end() || !lower(*start, card.value)))
            at = start;
    }
    // The binary search serves when some card has no bit or the counted place did not fit its
    // neighbours.
    if (at == list.end()) at = std::lower_bound(list.begin(), list.end(), card.value, lower);
    while (at != list.end() && (*at)->value == card.value && (*at)->suit != card.suit) ++at;
    // The scan stops at the end of the run, so the card found is tested once more; the end of the
    // list means there is no equal card.
    return at != list.end() && card.Equals(at->get()) ? at : list.end();
}

Card& Deck::StoredCard(const Card& card) {
    // A stored bit belongs to a held card (a removal takes it off), and nothing kept apart is equal
    // to it (only a rebuild sets bits, and it empties what is kept apart).
    const int32_t bit = CardBit(card);
    if (bit >= 0 && (storedMask >> bit & 1) != 0) return **FindEqual(card);
    for (const CardPtr& stored : storedApart)
        if (stored->Equals(card)) return *stored;
    throw std::out_of_range("the card was added after the deck was built: " + card.ToString());
}

void Deck::SetUpCardChances() {
    // Only held cards are reset; objects in storedApart that have left the deck keep their chance.
    // Cards are shared, so other decks see the zero too.
    for (const CardPtr& card : cards.list) card->chance = 0;
}

void Deck::ModifyCardChance(const Card& card, int32_t chance) {
    // A card the deck does not hold is passed over silently, whereas a held one without a stored
    // object makes StoredCard throw.
    if (!ContainsCard(card)) return;
    Card& own = StoredCard(card);
    own.chance = WrapAdd(own.chance, chance);
}

void Deck::ModifyCardChance(Suit suit, CardValue value, int32_t chance) {
    // The temporary card serves only for the lookup; the chance is added to the stored object.
    ModifyCardChance(Card(suit, value), chance);
}

void Deck::ChangeOwnChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit,
                            const CardList* exceptCards) {
    // The excepted cards as bits, so each card is tested without a scan of the list.
    uint64_t except = 0;
    bool exceptApart = false;
    if (exceptCards != nullptr) {
        for (const CardPtr& e : *exceptCards) {
            if (!e) continue;
            if (const int32_t bit = CardBit(*e); bit >= 0)
                except |= uint64_t{1} << bit;
            else
                exceptApart = true;
        }
    }
    // The list goes along only if it has cards without a bit; otherwise the mask says everything.
    ChangeOwnChances(suit, startValue, modifier, limit, except, exceptApart ? exceptCards : nullptr);
}

void Deck::ChangeOwnChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit, uint64_t except,
                            const CardList* apart) {
    // Suit None stands for the whole deck here.
    for (const CardPtr& card : suit == Suit::None ? cards.List() : SuitCards(suit)) {
        if (card->value > limit) continue;
        const int32_t bit = CardBit(*card);
        if (bit >= 0 ? (except >> bit & 1) != 0 : apart != nullptr && Contains(*apart, *card)) continue;
        // Two receives startValue itself and each step up adds modifier: with start 10 and
        // modifier 3, a Five receives 10 + 3 * 3 = 19. The limit is inclusive.
        const int32_t chance = WrapAdd(startValue, WrapMul(modifier, static_cast<int32_t>(card->value) - 2));
        // A stored bit means the held object is the stored one, so the chance is added without a
        // search.
        if (bit >= 0 && (storedMask >> bit & 1) != 0)
            card->chance = WrapAdd(card->chance, chance);
        else
            ModifyCardChance(*card, chance);
    }
}

// The values come from `allCards`, but the chances change on this deck's own equal cards, so a
// list from another deck may be passed; cards not held here are skipped.
void Deck::ChangeChances(const CardList& allCards, int32_t startValue, int32_t modifier, CardValue limit,
                         const CardList* exceptCards) {
    // The list may be one of this deck's own: a chance changes no list.
    for (const CardPtr& card : allCards) {
        if (card->value > limit) continue;
        if (exceptCards != nullptr && Contains(*exceptCards, *card)) continue;
        ModifyCardChance(*card,
                         WrapAdd(startValue, WrapMul(modifier, static_cast<int32_t>(card->value) - 2)));
    }
}

void Deck::ChangeChances(int32_t startValue, int32_t modifier, CardValue limit, const CardList* exceptCards) {
    ChangeOwnChances(Suit::None, startValue, modifier, limit, exceptCards);
}

void Deck::ChangeSuitChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit,
                             const CardList* exceptCards) {
    // The test matters because ChangeOwnChances would take Suit::None as every card.
    if (IsRealSuit(suit)) ChangeOwnChances(suit, startValue, modifier, limit, exceptCards);
}

void Deck::IncreaseChancesOfSuit(Suit suit, int32_t chance) {
    for (const CardPtr& card : SuitCards(suit)) ModifyOwnCardChance(card, chance);
}

void Deck::IncreaseChancesOfSuit(Suit suit, int32_t chance, const CardList& exceptCards) {
    for (const CardPtr& card : SuitCards(suit))
        if (!Contains(exceptCards, *card)) ModifyOwnCardChance(card, chance);
}

CardPtr Deck::GetHighestChance() const {
    const CardList& list = cards.List();
    if (list.empty()) throw std::out_of_range("Index was out of range: the deck is empty.");
    size_t best = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->chance >= list[best]->chance) best = i;
    return list[best];
}

// True as soon as one of the cards is held, not only when all are. Null entries are skipped, and
// an empty list gives false.
bool Deck::ContainsCards(const CardList& testCards) const {
    return std::any_of(testCards.begin(), testCards.end(),
                       [this](const CardPtr& c) { return c && ContainsCard(*c); });
}

float Deck::GetAverage() const {
    int64_t sum = 0;
    for (const CardPtr& card : cards.list) sum += static_cast<int32_t>(card->value);
    // A Two and a Five average 3.5. An empty deck divides zero by zero, which gives NaN.
    return static_cast<float>(sum) / static_cast<float>(cards.size());
}

CardList Deck::GetCardsOfSuitOtherThan(Suit suit) const {
    CardList result;
    for (Suit s : RealSuits) {
        if (s == suit) continue;
        const CardList& list = SuitCards(s);
        result.insert(result.end(), list.begin(), list.end());
    }
    return result;
}

CardList Deck::GetSuitRankCards(Suit suit, CardRank rank) const {
    RanksDeck::Check(suit, rank);
    CardList result;
    for (const CardPtr& card : SuitCards(suit))
        if (card->rank == rank) result.push_back(card);
    return result;
}

bool Deck::ContainsWinningCard(Suit suit) const {
    // Given no suit, this asks about currentTestingSuit, so a search such as HasDirtySuit has to
    // succeed first; the two queries below work the same way.
    return GetSuitRankCardsCount(suit == Suit::None ? currentTestingSuit : suit, CardRank::WinningCard) > 0;
}
bool Deck::ContainsHighCard(Suit suit) const {
    return GetSuitRankCardsCount(suit == Suit::None ? currentTestingSuit : suit, CardRank::HighCard) > 0;
}
bool Deck::ContainsLowCard(Suit suit) const {
    return GetSuitRankCardsCount(suit == Suit::None ? currentTestingSuit : suit, CardRank::LowCard) > 0;
}

// The first match in the order Spades, Diamonds, Clubs, Hearts wins and becomes
// currentTestingSuit. Without a match the earlier suit stays there, so check the result before
// relying on it.
bool Deck::FindSuitWithCount(int32_t count) {
    for (Suit suit : RealSuits) {
        if (SuitCardsCount(suit) == count) {
            currentTestingSuit = suit;
            return true;
        }
    }
    return false;
}

bool Deck::HasEmptySuit() {
    return FindSuitWithCount(0);
}
bool Deck::HasDirtySuit() {
    return FindSuitWithCount(1);
}
bool Deck::HasLowSuit() {
    return FindSuitWithCount(2);
}
bool Deck::HasLowOrDirty() {
    // A one-card suit is preferred: the two-card search runs only if the first fails, so it cannot
    // overwrite the suit just found.
    return HasDirtySuit() || HasLowSuit();
}

// Lists every match and leaves currentTestingSuit alone, unlike FindSuitWithCount.
std::vector<Suit> Deck::SuitsWithCount(int32_t count) const {
    std::vector<Suit> result;
    for (Suit suit : RealSuits)
        if (SuitCardsCount(suit) == count) result.push_back(suit);
    return result;
}

std::vector<Suit> Deck::GetEmptySuits() const {
    return SuitsWithCount(0);
}
std::vector<Suit> Deck::GetDirtySuits() const {
    return SuitsWithCount(1);
}
std::vector<Suit> Deck::GetLowSuits() const {
    return SuitsWithCount(2);
}

// Orders suits from shortest to longest, ties in RealSuits order. Counts of Spades 3, Diamonds 1,
// Clubs 0 and Hearts 1 give Diamonds, Hearts, Spades, as empty suits are dropped.
std::vector<Suit> Deck::GetSuitsByMinimumCount(const std::vector<Suit>& dontContain) const {
    std::array<SuitCount, std::size(RealSuits)> counts;
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = {RealSuits[i], SuitCardsCount(RealSuits[i])};
    // Four entries sorted stably in place: std::stable_sort would take a buffer from the heap.
    for (size_t i = 1; i < counts.size(); ++i)
        for (size_t j = i; j > 0 && counts[j].Count < counts[j - 1].Count; --j)
            std::swap(counts[j], counts[j - 1]);
    std::vector<Suit> result;
    for (const SuitCount& sc : counts) {
        if (sc.Count == 0) continue;
        if (std::find(dontContain.begin(), dontContain.end(), sc.suit) != dontContain.end()) continue;
        result.push_back(sc.suit);
    }
    return result;
}

Suit Deck::GetLowestSuitOtherThan(Suit suit) const {
    Suit best = Suit::None;
    int32_t bestCount = std::numeric_limits<int32_t>::max();
    for (Suit s : RealSuits) {
        if (s == suit) continue;
        const int32_t count = SuitCardsCount(s);
        // Empty suits do not count, and the strict comparison leaves a tie with the earlier suit.
        // None comes back when no other suit has cards.
        if (count > 0 && count < bestCount) {
            best = s;
            bestCount = count;
        }
    }
    return best;
}

const CardPtr& Deck::MinCardInSuit(Suit suit) const {
    const CardList& list = SuitCards(suit);
    // The lowest card is in front because suit lists are in value order. The reference can point
    // into the deck's own list, so copy the pointer before changing the deck.
    return list.empty() ? Card::EmptyCard() : list.front();
}

const CardPtr& Deck::GetHighestSuitCard(Suit suit) const {
    const CardList& list = SuitCards(suit);
    return list.empty() ? Card::EmptyCard() : list.back();
}

bool Deck::ContainsLessThan(const Card& card) const {
    // For an empty suit the value compared is that of EmptyCard, 0, so any card from Joken up
    // gives true.
    return MinCardInSuit(card.suit)->value < card.value;
}

CardList Deck::GetCardsLowerThan(const Card& card) const {
    CardList result;
    for (const CardPtr& c : SuitCards(card.suit))
        if (c->value < card.value) result.push_back(c);
    return result;
}

CardList Deck::GetCardsHigherThan(const Card& card) const {
    CardList result;
    const CardList& list = SuitCards(card.suit);
    // Walks backwards, so the highest card comes first; GetCardsLowerThan gives its cards lowest
    // first.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->value > card.value) result.push_back(*it);
    return result;
}

CardPtr Deck::GetHighestCardLowerThan(const Card& card) const {
    const CardList& list = SuitCards(card.suit);
    if (list.empty()) return Card::EmptyCard();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->value < card.value) return *it;
    // When nothing is lower, the suit's lowest card is given instead. With 5, 9 and Queen, asking
    // below 10 gives the 9, but asking below 4 gives the 5.
    return list.front();
}

// Collects neighbours whose values differ by one: 3, 4, 5, 8, 9 with bounds 3 and 9 are all taken
// as two runs, while a card with no neighbour is left out.
CardList Deck::GetConsecutiveCards(CardValue min, CardValue max, Suit suit) const {
    const CardList& list = SuitCards(suit);
    CardList result;
    bool inRun = false;
    // Written as i + 1 < size because size - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const CardPtr& card = list[i];
        // Skipping need not reset inRun: in value order, such cards lie before the first card in
        // bounds or after the last.
        if (card->value < min || card->value > max) continue;
        const CardPtr& next = list[i + 1];
        if (static_cast<int32_t>(next->value) != static_cast<int32_t>(card->value) + 1) {
            inRun = false;
            continue;
        }
        // Only the start of a run adds its own card; later ones were already added as `next`.
        if (!inRun) result.push_back(card);
        result.push_back(next);
        inRun = true;
    }
    return result;
}

bool Deck::IsDangerous(Suit suit) const {
    const CardList& list = SuitCards(suit);
    const auto high =
        std::count_if(list.begin(), list.end(), [](const CardPtr& c) { return c->value > CardValue::Jack; });
    // One card above Jack is enough in a suit of fewer than four cards.
    if (high >= 1 && list.size() < 4) return true;
    const auto low =
        std::count_if(list.begin(), list.end(), [](const CardPtr& c) { return c->value < CardValue::Nine; });
    // Nine to Jack count on neither side: 3, 9, Queen, King has one low against two high and is
    // dangerous, while 3, 5, 9, Queen is not. An empty suit gives false.
    return low < high;
}

}  // namespace oudiro::Ai

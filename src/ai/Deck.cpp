#include "ai/Deck.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace oudiro::Ai {

void Deck::ReconstructDeck(const CardList& c) {
    cards = c;
    SortByValue(cards);
    rankDeck.Rebuild(cards);
    suitsDeck.Rebuild(cards);
    // The suit entries are kept when they are exactly the real suits; their value maps start empty.
    const bool suitsKept = suitValueCard.size() == std::size(RealSuits) &&
                           std::all_of(std::begin(RealSuits), std::end(RealSuits),
                                       [&](Suit suit) { return suitValueCard.count(suit) == 1; });
    if (suitsKept) {
        for (auto& [suit, values] : suitValueCard) values.clear();
    } else {
        suitValueCard.clear();
        for (Suit suit : RealSuits) suitValueCard[suit];
    }
    for (const CardPtr& card : cards) {
        auto& values = suitValueCard.at(card->suit);
        if (!values.emplace(card->value, card).second)
            throw std::invalid_argument("An item with the same key has already been added: " +
                                        card->ToString());
    }
}

void Deck::AddCard(const CardPtr& card) {
    if (ContainsCard(card)) return;
    cards.push_back(card);
    SortByValue(cards);
    rankDeck.AddCard(card);
    suitsDeck.AddCard(card);
}

void Deck::AddCards(const CardList& list) {
    for (const CardPtr& card : list) AddCard(card);
}

void Deck::RemoveCard(const CardPtr& card) {
    if (card) RemoveCard(*card);
}

void Deck::RemoveCard(const Card& card) {
    rankDeck.RemoveCard(card);
    if (Remove(cards, card)) suitsDeck.RemoveCard(card);
}

void Deck::SetUpCardChances() {
    for (const CardPtr& card : cards) card->chance = 0;
}

void Deck::ModifyCardChance(const Card& card, int32_t chance) {
    if (!ContainsCard(card)) return;
    Card& own = *suitValueCard.at(card.suit).at(card.value);
    own.chance = WrapAdd(own.chance, chance);
}

void Deck::ModifyCardChance(Suit suit, CardValue value, int32_t chance) {
    ModifyCardChance(Card(suit, value), chance);
}

void Deck::ChangeChances(const CardList& allCards, int32_t startValue, int32_t modifier, CardValue limit,
                         const CardList* exceptCards) {
    // A copy: the list may be one of this deck's own.
    const CardList list = allCards;
    for (const CardPtr& card : list) {
        if (card->value > limit) continue;
        if (exceptCards != nullptr && Contains(*exceptCards, *card)) continue;
        ModifyCardChance(*card,
                         WrapAdd(startValue, WrapMul(modifier, static_cast<int32_t>(card->value) - 2)));
    }
}

void Deck::ChangeChances(int32_t startValue, int32_t modifier, CardValue limit, const CardList* exceptCards) {
    ChangeChances(cards, startValue, modifier, limit, exceptCards);
}

void Deck::ChangeSuitChances(Suit suit, int32_t startValue, int32_t modifier, CardValue limit,
                             const CardList* exceptCards) {
    ChangeChances(SuitCards(suit), startValue, modifier, limit, exceptCards);
}

void Deck::IncreaseChancesOfSuit(Suit suit, int32_t chance) {
    const CardList list = SuitCards(suit);
    for (const CardPtr& card : list) ModifyCardChance(*card, chance);
}

void Deck::IncreaseChancesOfSuit(Suit suit, int32_t chance, const CardList& exceptCards) {
    const CardList list = SuitCards(suit);
    for (const CardPtr& card : list)
        if (!Contains(exceptCards, *card)) ModifyCardChance(*card, chance);
}

CardPtr Deck::GetHighestChance() const {
    if (cards.empty()) throw std::out_of_range("Index was out of range: the deck is empty.");
    size_t best = 0;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->chance >= cards[best]->chance) best = i;
    return cards[best];
}

bool Deck::ContainsCard(const Card& card) const {
    return Contains(cards, card);
}

bool Deck::ContainsCards(const CardList& testCards) const {
    return std::any_of(testCards.begin(), testCards.end(),
                       [this](const CardPtr& c) { return c && ContainsCard(*c); });
}

float Deck::GetAverage() const {
    int64_t sum = 0;
    for (const CardPtr& card : cards) sum += static_cast<int32_t>(card->value);
    return static_cast<float>(sum) / static_cast<float>(cards.size());
}

const CardList& Deck::SuitCards(Suit suit) const {
    static const CardList none;
    auto it = suitsDeck.suitCards.find(suit);
    return it == suitsDeck.suitCards.end() ? none : it->second;
}

int32_t Deck::SuitCardsCount(Suit suit) const {
    return static_cast<int32_t>(suitsDeck.suitCards.at(suit).size());
}

bool Deck::ContainsWinningCard(Suit suit) const {
    return !SuitWinningCards(suit == Suit::None ? currentTestingSuit : suit).empty();
}
bool Deck::ContainsHighCard(Suit suit) const {
    return !SuitHighCards(suit == Suit::None ? currentTestingSuit : suit).empty();
}
bool Deck::ContainsLowCard(Suit suit) const {
    return !SuitLowCards(suit == Suit::None ? currentTestingSuit : suit).empty();
}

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
    return HasDirtySuit() || HasLowSuit();
}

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

std::vector<Suit> Deck::GetSuitsByMinimumCount(const std::vector<Suit>& dontContain) const {
    std::vector<SuitCount> counts;
    for (Suit suit : RealSuits) counts.push_back({suit, SuitCardsCount(suit)});
    std::stable_sort(counts.begin(), counts.end(),
                     [](const SuitCount& a, const SuitCount& b) { return a.Count < b.Count; });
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
        if (count > 0 && count < bestCount) {
            best = s;
            bestCount = count;
        }
    }
    return best;
}

CardPtr Deck::MinCardInSuit(Suit suit) const {
    const CardList& list = SuitCards(suit);
    return list.empty() ? Card::EmptyCard() : list.front();
}

CardPtr Deck::GetHighestSuitCard(Suit suit) const {
    const CardList& list = SuitCards(suit);
    return list.empty() ? Card::EmptyCard() : list.back();
}

bool Deck::ContainsLessThan(const Card& card) const {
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
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->value > card.value) result.push_back(*it);
    return result;
}

CardPtr Deck::GetHighestCardLowerThan(const Card& card) const {
    const CardList& list = SuitCards(card.suit);
    if (list.empty()) return Card::EmptyCard();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->value < card.value) return *it;
    return list.front();
}

CardList Deck::GetConsecutiveCards(CardValue min, CardValue max, Suit suit) const {
    const CardList& list = SuitCards(suit);
    CardList result;
    bool inRun = false;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const CardPtr& card = list[i];
        if (card->value < min || card->value > max) continue;
        const CardPtr& next = list[i + 1];
        if (static_cast<int32_t>(next->value) != static_cast<int32_t>(card->value) + 1) {
            inRun = false;
            continue;
        }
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
    if (high >= 1 && list.size() < 4) return true;
    const auto low =
        std::count_if(list.begin(), list.end(), [](const CardPtr& c) { return c->value < CardValue::Nine; });
    return low < high;
}

}  // namespace oudiro::Ai

#include "ai/RanksDeck.h"

#include <algorithm>

namespace oudiro::Ai {

namespace {
constexpr Suit AllSuits[] = {Suit::None, Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts};
constexpr CardRank AllRanks[] = {CardRank::None,       CardRank::SafeCard, CardRank::LowCard,
                                 CardRank::MiddleCard, CardRank::HighCard, CardRank::WinningCard};

// `keys` ascending, as the map orders them.
template <class Map, class Keys>
bool HasExactly(const Map& map, const Keys& keys) {
    return map.size() == std::size(keys) &&
           std::equal(map.begin(), map.end(), std::begin(keys),
                      [](const auto& entry, const auto& key) { return entry.first == key; });
}

template <class Keys, class Key>
bool IsOneOf(const Keys& keys, Key key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace

void RanksDeck::InitDeck() {
    // Copied from one empty index made once: a copy clones the tree without a lookup per key.
    static const auto empty = [] {
        std::pair<std::map<Suit, std::map<CardRank, CardList>>, std::map<CardRank, int32_t>> index;
        for (Suit suit : AllSuits)
            for (CardRank rank : AllRanks) index.first[suit][rank];
        for (CardRank rank : AllRanks) index.second[rank] = 0;
        return index;
    }();
    suitedRankedCards = empty.first;
    rankCounts = empty.second;
}

RanksDeck::RanksDeck(const CardList& cards) {
    InitDeck();
    for (const CardPtr& card : cards) AddCard(card);
}

bool RanksDeck::HasAllKeys() const {
    if (!HasExactly(suitedRankedCards, AllSuits) || !HasExactly(rankCounts, AllRanks)) return false;
    return std::all_of(suitedRankedCards.begin(), suitedRankedCards.end(),
                       [](const auto& entry) { return HasExactly(entry.second, AllRanks); });
}

// The computer player rebuilds its decks for every choice it weighs; emptying the lists in place
// keeps their map nodes and buffers instead of allocating thirty lists again. Where a card would
// make the fresh build throw (or the keys were changed from outside), the fresh build runs, so a
// refused rebuild leaves the deck as it was.
void RanksDeck::Rebuild(const CardList& cards) {
    const bool inPlace = HasAllKeys() && std::all_of(cards.begin(), cards.end(), [](const CardPtr& card) {
                             return IsOneOf(AllSuits, card->suit) && IsOneOf(AllRanks, card->rank);
                         });
    if (!inPlace) {
        *this = RanksDeck(cards);
        return;
    }
    for (auto& [suit, ranks] : suitedRankedCards)
        for (auto& [rank, list] : ranks) list.clear();
    for (auto& [rank, count] : rankCounts) count = 0;
    for (const CardPtr& card : cards) AddCard(card);
}

void RanksDeck::AddCard(const CardPtr& card) {
    suitedRankedCards.at(card->suit).at(card->rank).push_back(card);
    rankCounts.at(card->rank) += 1;
}

void RanksDeck::RemoveCard(const Card& card) {
    if (Remove(suitedRankedCards.at(card.suit).at(card.rank), card)) rankCounts.at(card.rank) -= 1;
}

const CardList& RanksDeck::GetSuitRankCards(Suit suit, CardRank rank) const {
    return suitedRankedCards.at(suit).at(rank);
}

int32_t RanksDeck::GetSuitRankCardsCount(Suit suit, CardRank rank) const {
    return static_cast<int32_t>(GetSuitRankCards(suit, rank).size());
}

}  // namespace oudiro::Ai

/*
 * Builds a card list, reorders it with numbers drawn from the shared generator, and copies hands
 * out of it by index arithmetic. Dealing leaves the list as it is, so it can be asked for any seat
 * and round in any order. SliceOf holds the layout of a deal; Fits checks its furthest slice, and
 * DealHand repeats the same arithmetic in bulk, so a change to the layout must reach both. After a
 * deal, RebuildFromEats makes the next deck out of the taken tricks and the unplayed hands.
 * Adding, dropping or reordering a draw changes the decks that follow from a seed.
 */
#include "trix/rules/Deck.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "trix/rules/Eat.h"

namespace oudiro {

// Keeps only the generator's address, so the generator must outlive the deck.
Deck::Deck(GameSeedGenerator& seed) : gameSeed(&seed) {
    cards.reserve(52);
}

// Appends to whatever the deck holds; call ClearDeck first when reusing a filled deck.
void Deck::SetDeckType(Type deckType, bool includeJokers) {
    CardRank first = deckType == Type::Balot ? CardRank::Num7 : CardRank::Num2;
    for (CardSuit suit : {CardSuit::Hearts, CardSuit::Spades, CardSuit::Diamonds, CardSuit::Clubs})
        AddSuit(suit, first, CardRank::Ace);
    if (includeJokers) {
        cards.emplace_back(CardRank::BlackJoker, CardSuit::Jokers);
        cards.emplace_back(CardRank::RedJoker, CardSuit::Jokers);
    }
}

void Deck::AddSuit(CardSuit suit, CardRank firstRank, CardRank lastRankInclusive) {
    for (auto r = static_cast<int32_t>(firstRank); r <= static_cast<int32_t>(lastRankInclusive); ++r)
        cards.emplace_back(static_cast<CardRank>(r), suit);
}

// The list is emptied before the copy, so newDeck must not be this deck's own cards.
void Deck::replaceDeck(const std::vector<Card>& newDeck) {
    cards.clear();
    cards.insert(cards.end(), newDeck.begin(), newDeck.end());
}

void Deck::shuffle() {
    // A packet (at most 15 cards) waits aside while the cards after it move up: a copy, not a rotation.
    std::array<Card, 15> aside;
    int32_t cuts = gameSeed->Next(3, 6);
    for (int32_t c = 0; c < cuts; ++c) {
        auto count = static_cast<int32_t>(cards.size());
        int32_t packet = gameSeed->Next(5, 16);
        // The index starts at 1, so the front card stays in place, and it stops early enough that
        // at least two cards follow the packet. With 52 cards and a packet of 15 the index is 1 to
        // 35, and the packet ends at card 49 at the latest.
        int32_t index = gameSeed->Next(1, count - packet - 1);
        auto from = cards.begin() + index;
        if (static_cast<size_t>(packet) > aside.size()) {
            std::rotate(from, from + packet, cards.end());
            continue;
        }
        std::copy(from, from + packet, aside.begin());
        // Copying forward is right for these overlapping ranges because the target lies before the
        // source. With 52 cards, a packet of 5 at index 10 lets cards 15 to 51 move to 10 to 46;
        // last then points at 47, where the packet goes.
        auto last = std::copy(from + packet, cards.end(), from);
        std::copy(aside.begin(), aside.begin() + packet, last);
    }
}

void Deck::Randomize() {
    auto n = static_cast<int32_t>(cards.size());
    while (n > 1) {
        // Drawn before n drops, so the last card of the open part can be swapped with itself and
        // stay put.
        int32_t j = gameSeed->Next(n);
        --n;
        std::swap(cards[static_cast<size_t>(n)], cards[static_cast<size_t>(j)]);
    }
}

int32_t Deck::getMaxDealingRound(int32_t totalCardsPerPlayer, int32_t numCardsToDeal) {
    if (numCardsToDeal <= 0) return 0;
    // Division rounded up: 13 cards dealt 5 at a time take 17 / 5 = 3 rounds, of 5, 5 and 3.
    return (totalCardsPerPlayer + numCardsToDeal - 1) / numCardsToDeal;
}

std::vector<Card> Deck::dealCards(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound,
                                  int32_t numCardsToDeal, int32_t totalCardsPerPlayer) const {
    std::vector<Card> dealt;
    dealCards(playerPosition, numPlayers, numDealRound, numCardsToDeal, totalCardsPerPlayer, dealt);
    return dealt;
}

std::optional<Deck::Slice> Deck::SliceOf(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound,
                                         int32_t numCardsToDeal, int32_t totalCardsPerPlayer) const {
    if (totalCardsPerPlayer < 1 || playerPosition < 1 || numDealRound < 1 || numCardsToDeal < 1)
        return std::nullopt;
    int32_t rounds = getMaxDealingRound(totalCardsPerPlayer, numCardsToDeal);
    if (numDealRound > rounds) return std::nullopt;
    Slice slice;
    // Only a deal of two or more rounds has a shortened last round; a single round hands out
    // numCardsToDeal.
    if (rounds >= 2 && numDealRound == rounds) {
        slice.count = totalCardsPerPlayer - int64_t{numCardsToDeal} * (rounds - 1);
        // The last round starts after the full rounds of the whole table, and its seats lie
        // slice.count apart. For 4 players, 13 cards and 5 at a time, it starts at 40 with 3 cards
        // a seat, so seat 4 gets 49 to 51.
        slice.first =
            int64_t{numPlayers} * numCardsToDeal * (rounds - 1) + (playerPosition - 1) * slice.count;
    } else {
        slice.count = numCardsToDeal;
        // Full rounds lie one after another, seat by seat: in the same deal, seat 3 in round 2
        // starts at 5 * (2 + 4) = 30. The 64-bit factors keep large arguments from overflowing
        // before the bounds check.
        slice.first =
            int64_t{numCardsToDeal} * (playerPosition - 1 + int64_t{numPlayers} * (numDealRound - 1));
    }
    // Arguments the rules never pass (a position beyond the table) must not read past the deck.
    if (slice.first < 0 || slice.first + slice.count > static_cast<int64_t>(cards.size()))
        return std::nullopt;
    return slice;
}

void Deck::dealCards(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound, int32_t numCardsToDeal,
                     int32_t totalCardsPerPlayer, std::vector<Card>& dealt) const {
    const auto slice = SliceOf(playerPosition, numPlayers, numDealRound, numCardsToDeal, totalCardsPerPlayer);
    if (!slice) throw std::invalid_argument("Could not return cards Invalid values");
    dealt.assign(cards.begin() + slice->first, cards.begin() + slice->first + slice->count);
}

bool Deck::Fits(int32_t numPlayers, int32_t numCardsToDeal, int32_t totalCardsPerPlayer) const {
    // The slices run forward with the position and the round: the last seat's last round ends furthest.
    const int32_t rounds = getMaxDealingRound(totalCardsPerPlayer, numCardsToDeal);
    return numPlayers >= 1 && rounds >= 1 &&
           SliceOf(numPlayers, numPlayers, rounds, numCardsToDeal, totalCardsPerPlayer).has_value();
}

void Deck::DealHand(int32_t playerPosition, int32_t numPlayers, int32_t numCardsToDeal,
                    int32_t totalCardsPerPlayer, std::vector<Card>& hand) const {
    if (playerPosition < 1 || playerPosition > numPlayers ||
        !Fits(numPlayers, numCardsToDeal, totalCardsPerPlayer))
        throw std::invalid_argument("Could not return cards Invalid values");
    const int32_t rounds = getMaxDealingRound(totalCardsPerPlayer, numCardsToDeal);
    // The slices of dealCards without its checks, which Fits has made for every round: the even rounds
    // lie a table's cards apart, an uneven last round follows them.
    const auto even = static_cast<size_t>(rounds >= 2 ? rounds - 1 : rounds);
    const auto n = static_cast<size_t>(numCardsToDeal);
    const auto step = static_cast<size_t>(numPlayers) * n;
    // What the even rounds leave over; zero for a single round, which makes the final copy a
    // no-op. For 4 players, 13 cards and 5 at a time, position 2 takes cards 5 to 9 and 25 to 29,
    // then 43 to 45.
    const size_t last = rounds >= 2 ? static_cast<size_t>(totalCardsPerPlayer) - n * even : 0;
    const auto position = static_cast<size_t>(playerPosition - 1);
    hand.resize(even * n + last);
    Card* out = hand.data();
    const Card* from = cards.data() + n * position;
    if (n == 1) {
        // A card a round, as the classic deal goes: one strided copy.
        for (size_t round = 0; round < even; ++round) out[round] = from[round * step];
        out += even;
    } else {
        for (size_t round = 0; round < even; ++round, from += step)
            for (size_t i = 0; i < n; ++i) *out++ = from[i];
    }
    // Counted from the deck's start, since the last round's seats are spaced by last and not by n.
    std::copy_n(cards.data() + step * even + position * last, last, out);
}

// One contiguous block per player, without rounds; a count of zero gives an empty list.
std::vector<Card> Deck::dealCards(int32_t playerPosition, int32_t numCardsToDeal) const {
    if (playerPosition <= 0 || numCardsToDeal < 0 ||
        static_cast<int64_t>(cards.size()) < int64_t{playerPosition} * numCardsToDeal)
        throw std::invalid_argument("Could not return cards");
    int64_t first = int64_t{numCardsToDeal} * (playerPosition - 1);
    return {cards.begin() + first, cards.begin() + first + numCardsToDeal};
}

// Takes out the first equal card only and keeps the order of the rest; a card not in the deck is
// ignored.
void Deck::removeCard(const Card& card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it != cards.end()) cards.erase(it);
}

void Deck::removeCards(const std::vector<Card>& list) {
    for (const Card& c : list) removeCard(c);
}

void Deck::RebuildFromEats(std::vector<std::vector<Eat>>& playersEats,
                           const std::vector<CardBundle>& unplayedCards, std::vector<Eat>* spentTricks) {
    std::vector<Card>& newDeck = rebuilt;
    newDeck.clear();
    newDeck.reserve(52);
    // Seats without tricks are left out, so each draw below picks from a non-empty pile.
    owners.clear();
    for (size_t seat = 0; seat < playersEats.size(); ++seat)
        if (!playersEats[seat].empty()) owners.push_back(seat);
    while (!owners.empty()) {
        // First a seat, then one of its tricks: each remaining seat is equally likely, however
        // many tricks it has. Both draws are made even when there is just one choice, which keeps
        // the count at two per trick.
        auto i = static_cast<size_t>(gameSeed->Next(static_cast<int32_t>(owners.size())));
        std::vector<Eat>& pile = playersEats[owners[i]];
        auto t = static_cast<size_t>(gameSeed->Next(static_cast<int32_t>(pile.size())));
        newDeck.insert(newDeck.end(), pile[t].cards.begin(), pile[t].cards.end());
        if (spentTricks != nullptr) spentTricks->push_back(std::move(pile[t]));
        // The erase must follow the move, which takes the trick out of its slot.
        pile.erase(pile.begin() + static_cast<std::ptrdiff_t>(t));
        if (pile.empty()) owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const CardBundle& hand : unplayedCards) {
        if (hand.empty()) continue;
        // Thrown before the swap, so the current deck is still whole.
        if (newDeck.empty()) throw std::invalid_argument("Could not rebuild the deck: no trick was taken");
        // The bound is one less than the size, so the block never goes behind the last card: with
        // 8 cards gathered it goes in at 0 to 6. Hands already put back count towards the size for
        // the next one.
        auto at = static_cast<size_t>(gameSeed->Next(static_cast<int32_t>(newDeck.size()) - 1));
        newDeck.insert(newDeck.begin() + static_cast<std::ptrdiff_t>(at), hand.begin(), hand.end());
    }
    // replaceDeck(newDeck) by exchange: the old cards' room serves the next rebuild.
    cards.swap(newDeck);
}

}  // namespace oudiro

/*
 * Keeps a dealt hand and its played flags in step by index, and finds the next seat. A deal sizes
 * the flags through initCardsInHand and then appends the cards; playing and unplaying only flip
 * flags, so card positions stay valid. Lookups take the first equal card, so of two equal cards
 * only the first one's flag is ever read or set by card.
 */
#include "cards/LegacyPlayer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace oudiro {

// Slow path of next(), taken when nextPlayer differs from the pointer SetNext stored.
LegacyPlayer* LegacyPlayer::NextOfAnyKind() const {
    if (nextPlayer == nullptr) return nullptr;
    LegacyPlayer* legacy = nextPlayer->AsLegacyPlayer();
    if (legacy == nullptr) throw std::logic_error("the next seat is not a LegacyPlayer");
    return legacy;
}

void LegacyPlayer::initCardsInHand() {
    // Goes through the virtual overload, so a subclass overriding that one also changes this
    // default.
    initCardsInHand(9);
}

void LegacyPlayer::initCardsInHand(int numCards) {
    cards.clear();
    initAreCardsPlayed(numCards);
}

void LegacyPlayer::AddToCardsInHand(const std::vector<Card>& cardsToAdd) {
    cards.insert(cards.end(), cardsToAdd.begin(), cardsToAdd.end());
}

void LegacyPlayer::SetCardsInHand(const std::vector<Card>& cardsToSet) {
    // Copied first: the caller may hand in this very hand.
    std::vector<Card> copy(cardsToSet);
    // Sizing by the copy gives each card one unplayed flag; three cards get three flags, not the
    // default nine.
    initCardsInHand(static_cast<int>(copy.size()));
    AddToCardsInHand(copy);
}

void LegacyPlayer::initAreCardsPlayed(int numCards) {
    // A negative count becomes 0, since casting it to size_t would request a huge vector.
    areCardsPlayed.assign(numCards > 0 ? static_cast<size_t>(numCards) : 0, false);
}

void LegacyPlayer::SetCardsPlayed(const std::vector<bool>& flags) {
    // After initCardsInHand(9) these flags start at index 9; the first nine keep their values.
    for (const bool flag : flags) areCardsPlayed.push_back(flag);
}

// A held card without a flag means the hand was filled without initCardsInHand.
size_t LegacyPlayer::FlagIndex(size_t cardIndex) const {
    if (cardIndex >= areCardsPlayed.size())
        throw std::logic_error("hand has no played flag for card " + std::to_string(cardIndex) +
                               "; initCardsInHand was not called for this deal");
    return cardIndex;
}

void LegacyPlayer::SetPlayed(const Card& card, bool played) {
    // Every card played comes here: a plain loop, and the flag's check out of line only to throw.
    const size_t n = cards.size();
    size_t at = 0;
    while (at < n && !(cards[at] == card)) ++at;
    if (at == n) throw std::runtime_error("Player does not have card " + card.ToString());
    // FlagIndex always throws under this condition, so the write below stays in range.
    if (at >= areCardsPlayed.size()) FlagIndex(at);
    areCardsPlayed[at] = played;
}

void LegacyPlayer::PlayCard(const Card& card) {
    SetPlayed(card, true);
}

void LegacyPlayer::UnplayCard(const Card& card) {
    SetPlayed(card, false);
}

bool LegacyPlayer::IsCardPlayed(const Card& card) const {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it == cards.end()) return false;
    return areCardsPlayed[FlagIndex(static_cast<size_t>(it - cards.begin()))];
}

int LegacyPlayer::GetActualCardCount() const {
    // Counts flags, not cards: between initCardsInHand(9) and AddToCardsInHand the answer is
    // already 9.
    return static_cast<int>(areCardsPlayed.Count(false));
}

CardBundle LegacyPlayer::CardsActuallyInHand() const {
    CardBundle inHand(static_cast<int>(cards.size()));
    ForEachCardInHand([&](const Card& card) { inHand.push_back(card); });
    return inHand;
}

std::optional<Card> LegacyPlayer::GetCardWithSuitAndNum(CardSuit suit, CardRank num) const {
    auto it = std::find_if(cards.begin(), cards.end(), [&](const Card& c) { return c.Equals(num, suit); });
    if (it == cards.end()) return std::nullopt;
    return *it;
}

}  // namespace oudiro

/*
 * Orders cards by rank, by suit value or by a custom suit position kept in one static table.
 * AdjustSuitSortDict builds that table from the suits in a hand and CompareSuitsAscendingCustom
 * reads it, so a build has to come before the first custom comparison. Both suit comparisons pass
 * their arguments swapped, which is why the higher value sorts first.
 */
#include "cards/CardComparison.h"

#include <stdexcept>

namespace oudiro {
namespace {

// Comparing instead of subtracting yields -1, 0 or 1 and cannot overflow at the ends of int32_t.
int Compare(int32_t a, int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
int Value(CardRank r) {
    return static_cast<int32_t>(r);
}
int Value(CardSuit s) {
    return static_cast<int32_t>(s);
}

}  // namespace

std::optional<std::map<CardSuit, int>> CardComparison::cardSuitSortDict;

int CardComparison::CompareRanksAscending(const Card& x, const Card& y) {
    return Compare(Value(x.Rank), Value(y.Rank));
}

int CardComparison::CompareRanksDescending(const Card& x, const Card& y) {
    return Compare(Value(y.Rank), Value(x.Rank));
}

int CardComparison::CompareSuitsAscending(const Card& x, const Card& y) {
    return Compare(Value(y.Suit), Value(x.Suit));
}

int CardComparison::CompareSuitsAscendingCustom(const Card& x, const Card& y) {
    if (!cardSuitSortDict)
        throw std::logic_error("the custom suit order is compared before AdjustSuitSortDict built it");
    return Compare(cardSuitSortDict->at(y.Suit), cardSuitSortDict->at(x.Suit));
}

void CardComparison::AdjustSuitSortDict(const std::vector<UICard*>& uiCards, bool reset) {
    bool hasHearts = false, hasSpades = false, hasDiamonds = false, hasClubs = false;
    for (const UICard* widget : uiCards) {
        // A hand still being dealt out: keep the order as it is.
        if (!widget->card) return;
        switch (widget->card->Suit) {
            case CardSuit::Hearts:
                hasHearts = true;
                break;
            case CardSuit::Spades:
                hasSpades = true;
                break;
            case CardSuit::Diamonds:
                hasDiamonds = true;
                break;
            case CardSuit::Clubs:
                hasClubs = true;
                break;
            // A joker sets no flag, so it does not count toward the three suits that trigger a
            // rebuild.
            default:
                break;
        }
    }
    // Dropping the table makes the overload find it empty and rebuild even for one or two suits. A
    // widget without a card has already returned above, so the table survives then despite reset.
    if (reset) cardSuitSortDict.reset();
    AdjustSuitSortDict(hasHearts, hasSpades, hasDiamonds, hasClubs);
}

void CardComparison::AdjustSuitSortDict(bool hasHearts, bool hasSpades, bool hasDiamonds, bool hasClubs) {
    if (!cardSuitSortDict) cardSuitSortDict.emplace();
    int present = int{hasHearts} + int{hasSpades} + int{hasDiamonds} + int{hasClubs};
    if (!cardSuitSortDict->empty() && present < 3) return;

    cardSuitSortDict->clear();
    // Plain values go in first and undo any earlier move. With hearts, diamonds and clubs but no
    // spades, clubs then take the spades' number, so both keys hold the same position until the
    // next rebuild.
    for (CardSuit suit : Card::AllSuits()) (*cardSuitSortDict)[suit] = Value(suit);
    // Without spades the black clubs go between the red suits; without diamonds hearts go between the black
    // ones.
    if (!hasSpades && hasHearts && hasDiamonds && hasClubs) {
        (*cardSuitSortDict)[CardSuit::Clubs] = Value(CardSuit::Spades);
    } else if (!hasDiamonds && hasHearts && hasSpades && hasClubs) {
        (*cardSuitSortDict)[CardSuit::Hearts] = Value(CardSuit::Diamonds);
    }
}

}  // namespace oudiro

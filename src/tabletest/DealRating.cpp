/*
 * Scores how clustered four hands are by squaring per-hand counts of runs and of equal ranks and
 * summing them. Rate drives the counting and derives the colour from the run total alone; the
 * remaining functions turn results into names, colour values and text.
 */
#include "tabletest/DealRating.h"

#include <algorithm>

namespace oudiro {

namespace {
bool IsPlainSuit(CardSuit suit) {
    return static_cast<int32_t>(suit) >= 0 && static_cast<int32_t>(suit) < 4;
}
bool IsPlainRank(CardRank rank) {
    return static_cast<int32_t>(rank) >= 0 && static_cast<int32_t>(rank) < 13;
}
}  // namespace

std::vector<Card> DealRating::SortForRating(std::vector<Card> hand) {
    // The table orders the suits by its custom layout; the counts only need each suit's cards
    // together from high to low, so which suit comes first makes no difference to them.
    std::stable_sort(hand.begin(), hand.end(), [](const Card& a, const Card& b) {
        if (a.Suit != b.Suit) return static_cast<int32_t>(a.Suit) < static_cast<int32_t>(b.Suit);
        return static_cast<int32_t>(a.Rank) > static_cast<int32_t>(b.Rank);
    });
    return hand;
}

std::array<int32_t, 4> DealRating::CountRuns(const std::vector<Card>& hand) {
    std::array<int32_t, 4> runs{};
    const std::vector<Card> sorted = SortForRating(hand);
    // Starting at 1 leaves all counts at zero for an empty or one-card hand.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Card& high = sorted[i - 1];
        const Card& low = sorted[i];
        // Ranks 9, 8, 7 of a suit count 2 and 9, 8, 6 count 1; duplicates differ by 0 and do not
        // count. The suit check also keeps the index below within the array.
        if (high.Suit == low.Suit && IsPlainSuit(high.Suit) &&
            static_cast<int32_t>(high.Rank) - static_cast<int32_t>(low.Rank) == 1)
            ++runs[static_cast<std::size_t>(high.Suit)];
    }
    return runs;
}

std::array<int32_t, 13> DealRating::CountRanks(const std::vector<Card>& hand) {
    std::array<int32_t, 13> ranks{};
    // Takes the hand in the order given, so further cards are ignored here although CountRuns
    // includes them.
    const std::size_t count = std::min<std::size_t>(hand.size(), 13);
    for (std::size_t i = 0; i < count; ++i)
        if (IsPlainRank(hand[i].Rank)) ++ranks[static_cast<std::size_t>(hand[i].Rank)];
    return ranks;
}

DealRating DealRating::Rate(const std::array<std::vector<Card>, 4>& hands) {
    DealRating rating;
    for (std::size_t seat = 0; seat < hands.size(); ++seat) {
        rating.seatRuns[seat] = CountRuns(hands[seat]);
        // Squaring makes runs gathered in one suit weigh more: counts 3 0 0 0 add 9, while 1 1 1 0
        // add 3.
        for (int32_t runs : rating.seatRuns[seat]) rating.runTotal += runs * runs;
        for (int32_t count : CountRanks(hands[seat])) rating.rankTotal += count * count;
    }
    rating.colour = ColourFor(rating.runTotal);
    return rating;
}

DealRating::Colour DealRating::ColourFor(int32_t runTotal) {
    // Both limits belong to the milder side: 16 is green, 17 and 32 are orange, 33 is red.
    if (runTotal <= 16) return Colour::Green;
    if (runTotal > 32) return Colour::Red;
    return Colour::Orange;
}

const char* DealRating::ColourName(Colour colour) {
    switch (colour) {
        case Colour::Green:
            return "green";
        case Colour::Orange:
            return "orange";
        case Colour::Red:
            return "red";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::array<float, 4> DealRating::ColourValue(Colour colour) {
    switch (colour) {
        case Colour::Green:
            return {0.16f, 0.69f, 0.18f, 1.0f};
        case Colour::Orange:
            return {0.75f, 0.49f, 0.15f, 1.0f};
        case Colour::Red:
            return {0.64f, 0.19f, 0.13f, 1.0f};
    }
    return {};
}

std::string DealRating::RunText(const std::array<int32_t, 4>& runs) {
    std::string text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i) text += ' ';
        text += std::to_string(runs[i]);
    }
    return text;
}

}  // namespace oudiro

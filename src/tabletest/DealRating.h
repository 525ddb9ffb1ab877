#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"

namespace oudiro {

// How a deal looks to a developer judging the shuffle: per hand, the runs of neighbouring cards
// of one suit (the higher card just above the lower), and how equal ranks cluster. The deal's
// run total (sum of the squared run counts of every hand) sets its colour; the rank total is the
// sum of the squared rank counts of every hand.
//
//   DealRating rating = DealRating::Rate(hands);   // hands in seat order
//   std::cout << rating.runTotal << " " << rating.rankTotal << " " << DealRating::ColourName(rating.colour);
struct DealRating {
    enum class Colour { Green, Orange, Red };

    // Per seat, the run counts by suit value (hearts, spades, diamonds, clubs).
    std::array<std::array<int32_t, 4>, 4> seatRuns{};
    int32_t runTotal = 0;
    int32_t rankTotal = 0;
    Colour colour = Colour::Green;

    static DealRating Rate(const std::array<std::vector<Card>, 4>& hands);
    // The hand sorted as the table lays it out: suits kept together, ranks from high to low.
    static std::vector<Card> SortForRating(std::vector<Card> hand);
    // Over the sorted hand: neighbours of one suit whose ranks differ by exactly one.
    static std::array<int32_t, 4> CountRuns(const std::vector<Card>& hand);
    // Cards per rank (two to ace) among the first 13 cards of the hand.
    static std::array<int32_t, 13> CountRanks(const std::vector<Card>& hand);
    // Up to 16 green, above 32 red, orange between.
    static Colour ColourFor(int32_t runTotal);
    static const char* ColourName(Colour colour);
    // The colour as red, green, blue, alpha.
    static std::array<float, 4> ColourValue(Colour colour);
    // The four run counts of a seat joined by spaces ("2 0 1 3").
    static std::string RunText(const std::array<int32_t, 4>& runs);
};

}  // namespace oudiro

#include "ai/RanksDeck.h"

#include <stdexcept>

namespace oudiro::Ai {

void RanksDeck::NoSuchSuit() {
    throw std::out_of_range("no such suit in the deck");
}

void RanksDeck::NoSuchBand() {
    throw std::out_of_range("no such band in the deck");
}

void RanksDeck::Clear() {
    for (auto& ranks : suitedRankedCounts) ranks.fill(0);
    rankCounts.fill(0);
}

}  // namespace oudiro::Ai

/*
 * Throws std::out_of_range for the deck's index checks, apart from the counting itself.
 */
#include "ai/RanksDeck.h"

#include <stdexcept>

namespace oudiro::Ai {

void RanksDeck::NoSuchSuit() {
    throw std::out_of_range("no such suit in the deck");
}

void RanksDeck::NoSuchBand() {
    throw std::out_of_range("no such band in the deck");
}

}  // namespace oudiro::Ai

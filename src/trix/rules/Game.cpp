/*
 * Constructs the seeded generator before the deck that is built on it, and holds the throwing path
 * for the inline turn methods.
 */
#include "trix/rules/Game.h"

#include <stdexcept>
#include <string>

#include "cards/LegacyPlayer.h"

namespace oudiro {

Game::Game(int32_t theSeed) : gameSeedGenerator(theSeed), deck(gameSeedGenerator) {}

void Game::RandomizeDeck() {
    deck.Randomize();
    deck.Randomize();
}

void Game::ThrowNoActivePlayer(const char* what) {
    throw std::logic_error(std::string(what) + ": no active player");
}

}  // namespace oudiro

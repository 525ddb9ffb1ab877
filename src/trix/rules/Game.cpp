#include "trix/rules/Game.h"

#include <stdexcept>

#include "cards/LegacyPlayer.h"

namespace oudiro {

Game::Game(int32_t theSeed) : gameSeedGenerator(theSeed), deck(gameSeedGenerator) {}

void Game::RandomizeDeck() {
    deck.Randomize();
    deck.Randomize();
}

bool Game::IsRoundEnded() const {
    if (playerActive == nullptr) throw std::logic_error("IsRoundEnded: no active player");
    return playerActive->next() == playerRoundStarter;
}

void Game::GoToNextActivePlayer() {
    if (playerActive == nullptr) throw std::logic_error("GoToNextActivePlayer: no active player");
    playerActive = playerActive->next();
}

}  // namespace oudiro

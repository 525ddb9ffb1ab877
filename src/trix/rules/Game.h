#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cards/LegacyPlayer.h"
#include "trix/rules/Deck.h"
#include "trix/rules/GameSeedGenerator.h"
#include "trix/rules/Team.h"

namespace oudiro {

// The base of a card game of the family: the seeded generator, the deck that draws from it, the
// turn pointers and the teams. Turn order is the ring of the seats' `next` links. The seats are
// owned by the derived game; the pointers here never own. Not copyable: the deck refers to the
// generator member.
class Game {
public:
    explicit Game(int32_t theSeed);
    virtual ~Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameSeedGenerator gameSeedGenerator;
    Deck deck;
    LegacyPlayer* playerActive = nullptr;
    LegacyPlayer* playerDealer = nullptr;
    LegacyPlayer* playerRoundStarter = nullptr;
    // Present only in a team game.
    std::optional<std::vector<Team>> teams;

    void StartShuffle() { deck.shuffle(); }
    // Two full shuffles; no rule calls it.
    void RandomizeDeck();
    // The active seat is the last of the trick. Throws std::logic_error without an active seat.
    // Inline, as the next one: both are asked on every card.
    bool IsRoundEnded() const {
        if (playerActive == nullptr) ThrowNoActivePlayer("IsRoundEnded");
        return playerActive->next() == playerRoundStarter;
    }
    // Throws std::logic_error without an active seat.
    void GoToNextActivePlayer() {
        if (playerActive == nullptr) ThrowNoActivePlayer("GoToNextActivePlayer");
        playerActive = playerActive->next();
    }
    void ResetActivePlayer() { playerActive = nullptr; }

private:
    [[noreturn]] static void ThrowNoActivePlayer(const char* what);
};

}  // namespace oudiro

#pragma once

#include <cstdint>

#include "views/Scene.h"

namespace oudiro {

class IClientMatchScope;
class IOptions;

enum class GameType : std::int32_t { Singleplayer = 0, Multiplayer = 1, Tutorial = 2 };

// The base of the table scene: the three ways a table starts and the kind of game it runs.
class GameScene : public Loomwork::Scene {
public:
    virtual GameType gameType() const = 0;
    virtual void InitializeForSingleplayer(bool continueGame, const IOptions* options) = 0;
    virtual void InitializeForMultiplayer(IClientMatchScope& match, int seatIndex, bool revertGame) = 0;
    virtual void InitializeForTutorial() = 0;
};

}  // namespace oudiro

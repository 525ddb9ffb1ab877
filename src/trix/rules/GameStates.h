#pragma once

#include <cstdint>

namespace oudiro {

// The stage of a game. Between two stages the game parks in Idle; the stage just ended stays
// in the previous state. Working exists but no operation sets it.
enum class GameStates : int32_t {
    Idle = -1,
    New = 0,
    Dealing = 1,
    DomainSelection = 2,
    Declaring = 3,
    Playing = 4,
    FirstPlay = 5,
    Working = 6,
};

const char* ToString(GameStates state);

}  // namespace oudiro

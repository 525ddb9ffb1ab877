#pragma once

#include <cstdint>

namespace oudiro {

// Who made a move handed to the game driver; it travels unchanged into the matching event.
enum class PlaySource : int32_t {
    AIPlayer = 0,             // a computer player (and every move of a replay)
    LocalPlayer = 1,          // the person at this device
    RemotePlayer = 2,         // a person on another device, through the server
    RemotePlayerTimeout = 3,  // a move made for a person whose time ran out
    Unknown = 4,
};

}  // namespace oudiro

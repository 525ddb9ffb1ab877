#pragma once

namespace oudiro {

// Marker for the options record of a game.
class IOptions {
public:
    virtual ~IOptions() = default;
};

}  // namespace oudiro

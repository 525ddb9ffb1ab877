#pragma once

#include "trix/rules/Declares.h"

namespace oudiro {

class TrixPlayer;

// One declaration of a seat. The target is set only for a super declaration; the seat objects
// outlive every declaration, so the pointer does not own.
struct DeclarePair {
    Declares declare = Declares::Nothing;
    TrixPlayer* targetPlayer = nullptr;

    DeclarePair() = default;
    DeclarePair(Declares theDeclare, TrixPlayer* theTargetPlayer)
        : declare(theDeclare), targetPlayer(theTargetPlayer) {}
};

}  // namespace oudiro

#pragma once

#include <cstdint>

// One definition of the place for the rules and the records, which a game's venue reads together.
#include "cards/profile/FinishPlace.h"

namespace oudiro {

// The enumerator's name; nullptr for a value outside the enumeration.
const char* ToString(FinishPlace place);

}  // namespace oudiro

#pragma once

#include "sound/SoundEffects.h"

namespace oudiro {

// Plays a shell sound effect when the sound configuration is present (a program without it, or
// a headless test, stays silent).
void PlayShellSound(SoundEffects effect);

}  // namespace oudiro

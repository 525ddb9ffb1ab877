#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "sound/SoundBundle.h"
#include "sound/SoundEffects.h"

namespace oudiro {

// The sound configuration asset: the global effects bundle, reached through Configs::SFX().
//
//   Configs::SFX().PlaySound(SoundEffects::Click);
class SFXConfig : public Component {
public:
    WeakRef<SoundBundle> globalSFXBundle;

    void PlaySound(SoundEffects soundEffect);
    void PlaySound(std::string_view name);
    // The same after `delay` seconds of the global frame dispatcher.
    void PlaySoundDelayed(SoundEffects soundEffect, float delay);
    void PlaySoundDelayed(std::string name, float delay);
    // One of CardPlay1 to CardPlay5, uniformly, from the engine's random source.
    void PlayRandomCardPlay();
};

}  // namespace oudiro

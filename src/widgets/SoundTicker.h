#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioSource.h"

namespace oudiro {

// The shared tick sound of counters: one instance, the last one woken.
class SoundTicker : public Component {
public:
    WeakRef<AudioSource> source;

    static SoundTicker* Instance();
    // Restarts the tick from its beginning at the pitch.
    static void PlayTick(float pitch);
    float LastPitch() const { return lastPitch; }

protected:
    void Awake() override;

private:
    float lastPitch = 1;
};

}  // namespace oudiro

#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/Resources.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/ParticleSystem.h"

namespace oudiro {

// A particle effect with timed sounds that plays under a parent and switches itself off after
// its first particle system's duration.
class ParticleEffect : public Component {
public:
    struct SoundEffect {
        const AudioClip* clip = nullptr;
        float volume = 1;
        float delay = 0;
        void Play() const;
    };

    float effectDelay = 0;
    std::vector<WeakRef<ParticleSystem>> particleSystems;
    std::vector<SoundEffect> soundEffects;

    void Play(EngineObject& parent);
    void Disable();

protected:
    void Awake() override { Object().SetActive(false); }

private:
    void PlayNow(WeakRef<EngineObject> parent);
};

template <>
struct RecordFields<ParticleEffect::SoundEffect> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("clip", &ParticleEffect::SoundEffect::clip);
        f("volume", &ParticleEffect::SoundEffect::volume);
        f("delay", &ParticleEffect::SoundEffect::delay);
    }
};

}  // namespace oudiro

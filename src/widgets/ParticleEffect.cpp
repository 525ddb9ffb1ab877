/*
 * Attaches an effect to a parent, activates it, starts its sounds and schedules its switch-off.
 * Play calls PlayNow at once or through Routine::GlobalDelay, and the delayed calls reach effect
 * and parent through weak references because either may be gone by then.
 */
#include "widgets/ParticleEffect.h"

#include <cmath>

#include "engine/EngineObject.h"
#include "runtime/Routine.h"
#include "sound/Speakers.h"

namespace oudiro {

namespace {

bool ApproximatelyZero(float v) {
    return std::fabs(v) < 1e-6f;
}

}  // namespace

void ParticleEffect::SoundEffect::Play() const {
    // Clip and volume are copied so that the delayed lambda does not need this SoundEffect to
    // exist any more.
    const AudioClip* c = clip;
    const float v = volume;
    if (!c) return;
    if (ApproximatelyZero(delay))
        Speakers::Play(*c, v);
    else
        Routine::GlobalDelay(delay, [c, v] { Speakers::Play(*c, v); });
}

void ParticleEffect::Play(EngineObject& parent) {
    WeakRef<EngineObject> p(&parent, parent.Watch());
    if (ApproximatelyZero(effectDelay)) {
        PlayNow(p);
        return;
    }
    WeakRef<ParticleEffect> self = MakeWeak(this);
    Routine::GlobalDelay(effectDelay, [self, p] {
        if (ParticleEffect* e = self.Get()) e->PlayNow(p);
    });
}

void ParticleEffect::PlayNow(WeakRef<EngineObject> parent) {
    EngineObject* p = parent.Get();
    if (!p) return;
    Object().SetParent(p, false);
    Transform().SetLocalPosition({0, 0});
    Transform().localPositionZ = 0;
    Object().SetActive(true);
    for (const SoundEffect& s : soundEffects) s.Play();
    ParticleSystem* first = particleSystems.empty() ? nullptr : particleSystems.front().Get();
    // Only the first entry sets the lifetime, even if later systems run longer; an empty list or a
    // dead first entry gives 0.
    const float duration = first ? first->duration : 0;
    WeakRef<ParticleEffect> self = MakeWeak(this);
    Routine::GlobalDelay(duration, [self] {
        if (ParticleEffect* e = self.Get()) e->Disable();
    });
}

void ParticleEffect::Disable() {
    Object().SetActive(false);
}

}  // namespace oudiro

/*
 * Starts, colours and stops several particle systems as one. PlayEffect switches the group on,
 * plays each system and starts a routine that calls StopEffect once the computed time has passed;
 * the `stopping` handle lets a new play cancel the earlier stop. What switching on and off means
 * depends on switchType.
 */
#include "visuals/ParticleSystemGroup.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineObject.h"

namespace oudiro {

void ParticleSystemGroup::SetEmissionEnabled(bool value) {
    for (ParticleSystem* p : particleSystems) {
        p->emissionEnabled = value;
        if (value)
            p->Play();
        else
            p->Stop();
    }
}

void ParticleSystemGroup::SetColor(Color c) {
    for (ParticleSystem* p : particleSystems) p->SetStartColor(c);
}

void ParticleSystemGroup::SetGradient(std::size_t particleIndex, const Gradient& gradient) {
    particleSystems.at(particleIndex)->SetStartGradient(gradient);
}

void ParticleSystemGroup::PlayEffect() {
    // With switchType None neither this nor StopEffect switches anything, so the timed stop has no
    // effect.
    if (switchType == ParticleSystemSwitch::ToggleEmission) SetEmissionEnabled(true);
    if (switchType == ParticleSystemSwitch::ToggleObject) Object().SetActive(true);
    double longest = 0;
    for (ParticleSystem* p : particleSystems) {
        p->Play();
        longest = std::max(longest, static_cast<double>((p->startDelay + p->duration) * p->simulationSpeed));
    }
    // The stop left over from an earlier play would cut this one short. With a `longest` of 3,
    // playing at 10 and again at 12 would end at 13 instead of 15.
    StopRoutine(stopping);
    const double until = Engine::Current().RealTimeSinceStartup() + longest;
    // The lambda captures nothing: a coroutine copies its parameters into its frame, whereas
    // captures would die with the temporary closure.
    stopping = StartRoutine([](ParticleSystemGroup* self, double until) -> EngineRoutine {
        co_await WaitUntil{[until] { return Engine::Current().RealTimeSinceStartup() >= until; }};
        self->StopEffect();
    }(this, until));
}

void ParticleSystemGroup::StopEffect() {
    if (switchType == ParticleSystemSwitch::ToggleEmission) SetEmissionEnabled(false);
    if (switchType == ParticleSystemSwitch::ToggleObject) Object().SetActive(false);
}

void ParticleSystemGroup::MoveTo(RectTransform& target) {
    Object().SetParent(&target.Object(), false);
}

void ConfettiParticles::SetIsBlueConfetti(bool value) {
    if (Count() != 2) return;
    // This also starts both systems playing, whatever the switchType, and schedules no stop.
    SetEmissionEnabled(true);
    const std::size_t team = value ? 0 : 1;
    // System 0 is the confetti and system 1 the streamers; a team without an entry in a list
    // leaves that system's gradient as it was.
    if (team < teamConfettiColors.size()) SetGradient(0, teamConfettiColors[team]);
    if (team < teamStreamerColors.size()) SetGradient(1, teamStreamerColors[team]);
}

}  // namespace oudiro

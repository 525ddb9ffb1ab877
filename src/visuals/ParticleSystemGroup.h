#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/ParticleSystem.h"

namespace oudiro {

enum class ParticleSystemSwitch { None = 0, ToggleObject = 1, ToggleEmission = 2 };

// Particle effects played and stopped together. PlayEffect plays every system and stops the effect
// when the longest of them has run, counted in real time.
class ParticleSystemGroup : public Component {
public:
    std::vector<ParticleSystem*> particleSystems;
    ParticleSystemSwitch switchType = ParticleSystemSwitch::None;

    ParticleSystem* operator[](std::size_t index) const { return particleSystems.at(index); }
    std::size_t Count() const { return particleSystems.size(); }
    void SetEmissionEnabled(bool value);
    void SetColor(Color c);
    void SetGradient(std::size_t particleIndex, const Gradient& gradient);
    void PlayEffect();
    void StopEffect();
    void MoveTo(RectTransform& target);

private:
    RoutineHandle stopping;
};

// Team-coloured confetti: a group of a confetti system and a streamer system; element 0 of each
// colour list is the blue team's, element 1 the red team's.
class ConfettiParticles : public ParticleSystemGroup {
public:
    std::vector<Gradient> teamConfettiColors;
    std::vector<Gradient> teamStreamerColors;

    // Only for a group of exactly two systems.
    void SetIsBlueConfetti(bool value);
};

}  // namespace oudiro

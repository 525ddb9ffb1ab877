#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Colour keys over 0..1, blended linearly.
struct Gradient {
    std::vector<std::pair<float, Color>> keys;
    Color Evaluate(float t) const;
};

// Enough of a particle system for confetti and streamers on the interface: after `startDelay`
// it emits for `duration` seconds (again and again when looping) while emission is enabled;
// particles fly from the object's pivot with a random direction inside `spreadAngle` around up,
// fall with gravity and fade at the end of their life. Time runs at `simulationSpeed`. Start
// colours come from one colour or, with a gradient, a random point of it. Seeded, so a run is
// repeatable.
class ParticleSystem : public Graphic {
public:
    ParticleSystem() { raycastTarget = false; }

    float startDelay = 0;
    float duration = 5;
    float simulationSpeed = 1;
    bool looping = false;
    bool playOnAwake = false;
    bool emissionEnabled = true;
    float rateOverTime = 10;
    int burstCount = 0;  // emitted at once when emission begins
    int maxParticles = 1000;
    float startLifetime = 2;
    float startSpeed = 300;
    float startSize = 12;
    float spreadAngle = 60;  // degrees each side of up
    float gravity = 600;
    Color startColor{};
    bool useStartGradient = false;
    Gradient startGradient;
    const Sprite* sprite = nullptr;
    std::uint32_t seed = 1;

    void Play();
    void Stop();  // emission stops; particles alive finish their lives
    void Clear();
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const;
    std::size_t ParticleCount() const { return particles.size(); }
    void SetStartColor(Color c) {
        startColor = c;
        useStartGradient = false;
    }
    void SetStartGradient(Gradient g) {
        startGradient = std::move(g);
        useStartGradient = true;
    }

    void Draw(std::vector<DrawCommand>& out, float alpha) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vector2 position;  // relative to the pivot, canvas units
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        Color color;
    };
    float Random01();
    void Emit(int count);

    std::vector<Particle> particles;
    bool playing = false;
    float time = 0;  // since Play, scaled
    float emitCarry = 0;
    bool burstDone = false;
    std::uint32_t state = 1;
};

}  // namespace oudiro

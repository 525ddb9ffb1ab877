/*
 * Simulates short-lived particles and turns them into draw commands. Play resets the clocks and
 * the random state; Update then ages, moves and removes particles before it emits new ones, a
 * burst first and a steady rate after it. Positions are kept relative to the pivot, so Draw
 * applies the object's current place and scale, and particles in flight move with the object.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace oudiro {

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return {};
    // Keys must be in ascending order. With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the
    // way; t outside the keys takes the nearest end colour.
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const float span = keys[i].first - keys[i - 1].first;
            return Color::Lerp(keys[i - 1].second, keys[i].second,
                               span > 0 ? (t - keys[i - 1].first) / span : 1);
        }
    }
    return keys.back().second;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

float ParticleSystem::Random01() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::Play() {
    playing = true;
    time = 0;
    emitCarry = 0;
    burstDone = false;
    // Zero would stay zero through the shifts and xors of Random01, so a zero seed becomes 1.
    state = seed ? seed : 1;
}

void ParticleSystem::Stop() {
    playing = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

bool ParticleSystem::IsEmitting() const {
    if (!playing || !emissionEnabled || time < startDelay) return false;
    return looping || time < startDelay + duration;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        const float angle = (Random01() * 2 - 1) * spreadAngle * std::numbers::pi_v<float> / 180;
        const float speed = startSpeed * (0.5f + Random01() * 0.5f);
        Particle p;
        p.velocity = {std::sin(angle) * speed, std::cos(angle) * speed};
        p.lifetime = startLifetime;
        // The gradient draws a third random number per particle, so switching it on changes the
        // later angles and speeds for the same seed.
        p.color = useStartGradient ? startGradient.Evaluate(Random01()) : startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = static_cast<float>(Object().GetScene().GetEngine().DeltaTime()) * simulationSpeed;
    if (dt <= 0) return;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // After Stop the live particles have still been moved and aged above; the clock and emission
    // halt here.
    if (!playing) return;
    time += dt;
    if (IsEmitting()) {
        if (!burstDone) {
            burstDone = true;
            Emit(burstCount);
        }
        // At rate 10 and dt 0.25, 2.5 particles are due: two are emitted and 0.5 is carried to the
        // next update.
        emitCarry += rateOverTime * dt;
        const int n = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(n);
        Emit(n);
    } else if (!looping && time >= startDelay + duration && particles.empty()) {
        playing = false;
    }
}

void ParticleSystem::Draw(std::vector<DrawCommand>& out, float alpha) const {
    const Vector2 origin = Transform().WorldPosition();
    const Vector2 scale = Transform().WorldScale();
    for (const Particle& p : particles) {
        DrawCommand c;
        c.objectId = Object().Id();
        c.kind = sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Fill;
        c.sprite = sprite;
        const float s = startSize * scale.x;
        c.rect = {origin.x + p.position.x * scale.x - s / 2, origin.y + p.position.y * scale.y - s / 2, s, s};
        c.color = Color{p.color.r * color.r, p.color.g * color.g, p.color.b * color.b, p.color.a * color.a};
        const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
        // Full alpha until 80% of the lifetime, then linear to zero: at 0.9 the factor is 0.5.
        c.color.a *= alpha * (life > 0.8f ? (1 - life) / 0.2f : 1.0f);
        out.push_back(std::move(c));
    }
}

}  // namespace oudiro

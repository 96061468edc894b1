/*
 * Emits bursts of particles and moves them on the CPU. play() begins with an immediate burst;
 * update() passes the frame's time to simulate(), which ages, moves and removes particles, then
 * fires the bursts that have come due. Without looping, burst() itself ends the emission and the
 * remaining particles run out.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::start() {
    if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
    emitting_ = true;
    sinceBurst_ = 0;
    burst();
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

float ParticleSystem::random(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
}

void ParticleSystem::burst() {
    Vec3 origin = object().position();
    Quat rotation = object().rotation();
    float cosSpread = std::cos(std::clamp(spreadAngle, 0.f, 180.f) * math::kDeg2Rad);
    for (int i = 0; i < burstCount; ++i) {
        // Uniform direction in the cone about +Z: z = cos(polar) uniform in [cosSpread, 1].
        float z = random(cosSpread, 1.f);
        float az = random(0.f, 2 * math::kPi);
        // Rounding could make the difference slightly negative, and its root NaN.
        float r = std::sqrt(std::max(0.f, 1 - z * z));
        Vec3 dir = rotation * Vec3(r * std::cos(az), r * std::sin(az), z);
        Particle p;
        p.position = origin;
        p.velocity = dir * speed * random(0.5f, 1.f);
        p.lifetime = lifetime * random(0.7f, 1.f);
        particles_.push_back(p);
    }
    if (!looping) emitting_ = false;
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Clamped so that a long frame stops a particle instead of reversing it: drag 1.5 over 1 s
    // would give -0.5.
    float keep = std::max(0.f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Bursts come after the ageing loop, so new particles start at age 0.
    if (!emitting_ || !looping) return;
    sinceBurst_ += dt;
    // The floor lets the loop below end even with a duration of zero. With a period of 2 and 4.5 s
    // gathered, two bursts fire and 0.5 s carries over.
    float period = std::max(duration, 0.01f);
    while (sinceBurst_ >= period) {  // keep the cadence whatever the frame time
        sinceBurst_ -= period;
        burst();
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    float t = math::clamp01(p.age / std::max(p.lifetime, 1e-4f));
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float t = math::clamp01(p.age / std::max(p.lifetime, 1e-4f));
    return startSize + (endSize - startSize) * t;
}

}  // namespace engine

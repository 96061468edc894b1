#pragma once
// engine::ParticleSystem — a burst of camera-facing particles (a crash blast, sparks, smoke puffs).
// play() emits burstCount particles at the object's position, flying out in a cone around the object's
// forward axis (a sphere with spreadAngle 180); each lives `lifetime` seconds, fading from startColor to
// endColor and growing from startSize to endSize. With `looping` a new burst follows every `duration` s.
// Particles live in world space on the scaled clock; the renderer draws them after transparent surfaces.
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class ParticleSystem : public RenderComponent {
public:
    int burstCount = 60;
    float lifetime = 1.5f;     // s
    float speed = 8;           // u/s at emission (each particle gets 50..100 % of it)
    float startSize = 1.0f;    // u
    float endSize = 3.0f;      // u
    Color startColor{1, 0.8f, 0.3f, 1};  // sRGB, alpha fades with it
    Color endColor{0.3f, 0.3f, 0.3f, 0};
    float gravity = -2;        // u/s² along world Y
    float drag = 1.5f;         // 1/s, share of the velocity lost per second
    float spreadAngle = 180;   // degrees, half-angle of the emission cone
    bool additive = false;     // add light (fire) instead of blending (smoke)
    bool playOnAwake = false;
    bool looping = false;
    float duration = 2;        // s between bursts while looping

    struct Particle {
        Vec3 position{0};  // world, u
        Vec3 velocity{0};  // u/s
        float age = 0;     // s
        float lifetime = 1;
    };

    void play();
    void stop();  // stops emitting; particles in flight fade out
    void clear(); // removes the particles in flight
    // True while emitting or while particles are alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by dt seconds (the frame's scaled time in update()).
    void simulate(float dt);

    // Colour and size of a particle now.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void start() override;
    void update() override;

private:
    void enlist(RenderWorld& world) override { world.particles.add(*this); }
    void burst();
    float random(float lo, float hi);

    // Its own generator: visual noise must not shift the game's seeded random sequence.
    std::minstd_rand random_{12345};

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float sinceBurst_ = 0;  // s
};

}  // namespace engine

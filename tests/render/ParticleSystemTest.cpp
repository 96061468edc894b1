/*
 * Follows a particle system from play() to its last particle, stepping it by hand with simulate()
 * or through whole runtime frames. The fixture switches gravity and drag off, so a particle keeps
 * the velocity it started with, and places the system away from the origin to show that particles
 * start at its object.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &rt.resetScene();
        Object* o = scene->createObject("blast_particle");
        o->setPosition({10, 0, 0});
        ps = o->addComponent<ParticleSystem>();
        ps->burstCount = 40;
        ps->lifetime = 1;
        ps->gravity = 0;
        ps->drag = 0;
    }
    Runtime rt;
    Scene* scene = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, BurstFliesOutFadesAndEnds) {
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 40u);
    for (const auto& p : ps->particles()) {
        EXPECT_EQ(p.position, Vec3(10, 0, 0));
        float s = glm::length(p.velocity);
        // Starting speeds are spread between half of speed and the full value; 1e-4 allows for
        // rounding.
        EXPECT_GE(s, ps->speed * 0.5f - 1e-4f);
        EXPECT_LE(s, ps->speed + 1e-4f);
    }
    Color before = ps->colorOf(ps->particles().front());
    ps->simulate(0.5f);
    EXPECT_GT(glm::length(ps->particles().front().position - Vec3(10, 0, 0)), 0.5f);
    EXPECT_LT(ps->colorOf(ps->particles().front()).a, before.a);
    EXPECT_GT(ps->sizeOf(ps->particles().front()), ps->startSize);
    // 0.5 + 0.6 passes the lifetime of 1, and without looping no new burst follows.
    ps->simulate(0.6f);  // every particle lives at most `lifetime`
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, NarrowConeKeepsParticlesAlongForward) {
    ps->spreadAngle = 10;
    ps->object().setEulerAngles({0, 90, 0});  // forward = +X
    ps->play();
    // The cosine of 10 degrees is about 0.985, so a particle inside the cone passes 0.98.
    for (const auto& p : ps->particles()) EXPECT_GT(glm::normalize(p.velocity).x, 0.98f);
}

TEST_F(ParticleSystemTest, LoopingBurstsUntilStoppedThenFadesOut) {
    ps->looping = true;
    ps->duration = 0.25f;
    ps->lifetime = 10;
    ps->play();
    for (int i = 0; i < 8; ++i) ps->simulate(0.125f);  // a second: four more bursts
    // One burst from play() and four more at 0.25 second intervals make 5 × 40 = 200. With a
    // lifetime of 10 none has ended yet.
    EXPECT_EQ(ps->particleCount(), 200u);
    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 200u);
    EXPECT_TRUE(ps->isPlaying());
    ps->clear();
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, RunsOnTheScaledFrameClock) {
    ps->play();
    rt.clock().timeScale = 0;
    rt.frame(0.5f);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(ps->particleCount(), 40u);
    EXPECT_EQ(ps->particles().front().age, 0);
    rt.clock().timeScale = 1;
    rt.frame(0.1f);
    EXPECT_NEAR(ps->particles().front().age, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace engine

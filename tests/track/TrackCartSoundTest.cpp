/*
 * Turns a cart's speed and jolts into the volume and pitch of looping clips, and checks both
 * against worked values. The fixture puts a primary AudioSource and the sound component on the
 * rolling cart; a test adds clip records, rolls the cart and reads the source each record holds at
 * that moment. Playing sources come from the pool in sound->sources, take settings from the
 * primary and pass from one clip to another. Clip records must all be added before references to
 * them are taken.
 */
#include "game/track/TrackCartSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/track/RollingCartFixture.h"

namespace track_test {
namespace {

using engine::AnimationCurve;
using engine::AudioSource;
using Oxbrin::Track::CartSoundClipInfo;
using Oxbrin::Track::TrackCartSound;

class TrackCartSoundTest : public RollingCartFixture {
protected:
    TrackCartSoundTest() {
        // The pooled source is later checked for the blend and distance set here, and the 0.8
        // scales the volume of the clip it plays.
        primary = carObject->addComponent<AudioSource>();
        primary->volume = 0.8f;
        primary->spatialBlend = 0.7f;
        primary->minDistance = 12;
        sound = carObject->addComponent<TrackCartSound>();
    }
    // Adds a clip record with the default curve; returns its index (records move as the list grows).
    std::size_t addClip(float referenceSpeedPercent = 0.5f, float speedScale = 1) {
        CartSoundClipInfo info;
        info.clip = engine::AudioClip::fromSamples("roll", std::vector<float>(441, 0.1f), 1, 44100);
        info.referenceSpeedPercent = referenceSpeedPercent;
        info.speedScale = speedScale;
        info.GenerateCurve();
        sound->clips.push_back(info);
        return sound->clips.size() - 1;
    }
    // The reference holds until the next addClip, whose push_back may move the records.
    CartSoundClipInfo& clip(std::size_t i) { return sound->clips[i]; }
    // Rolls at `speed` for a few steps, so the modifier has settled.
    void steady(float speed) {
        roll(speed);
        run(3);
        // Setting the speed again before the last step makes that step start from exactly the
        // speed asked for.
        roll(speed);
        run(1);
    }
    AudioSource* playing(const CartSoundClipInfo& info) const { return info.currentSource.get(); }

    AudioSource* primary = nullptr;
    TrackCartSound* sound = nullptr;
};

TEST_F(TrackCartSoundTest, VolumeAndPitchFollowTheSpeedAlongTheTrack) {
    CartSoundClipInfo& info = clip(addClip());
    struct Case {
        float speed;   // u/s, of 60
        bool sounding;
        float volume;  // before the primary's 0.8
        float pitch;
    };
    // The reference is half of 60 u/s, so 45 u/s gives a pitch of 0.75 / 0.5 = 1.5 and 15 u/s
    // gives 0.5. The volume peaks at 30 u/s and is gone at rest and from full speed on, where the
    // clip holds no source.
    const Case cases[] = {{0, false, 0, 0}, {30, true, 0.5f, 1}, {45, true, 0.25f, 1.5f}, {15, true, 0.25f, 0.5f},
                          {60, false, 0, 0}, {75, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        steady(c.speed);
        AudioSource* s = playing(info);
        ASSERT_EQ(s != nullptr, c.sounding);
        if (!s) continue;
        EXPECT_EQ(s->clip, info.clip);
        EXPECT_NEAR(s->volume, c.volume * 0.8f, 0.01f);
        EXPECT_NEAR(s->pitch, c.pitch, 0.01f);
        EXPECT_TRUE(s->enabled() && s->isPlaying() && s->loop);
        EXPECT_NE(s, primary) << "the primary source never plays itself";
    }
    EXPECT_FALSE(primary->enabled());
    ASSERT_EQ(sound->sources.size(), 1u) << "one source, reused each time the clip sounds again";
    EXPECT_FLOAT_EQ(sound->sources[0]->spatialBlend, 0.7f);
    EXPECT_FLOAT_EQ(sound->sources[0]->minDistance, 12);
}

TEST_F(TrackCartSoundTest, WithoutAPitchScaleOrReferenceTheClipKeepsItsPitch) {
    const std::size_t fixedIndex = addClip(0.5f, 0), noReferenceIndex = addClip(0, 1);
    CartSoundClipInfo& fixed = clip(fixedIndex);
    CartSoundClipInfo& noReference = clip(noReferenceIndex);
    // A flat curve keeps this clip sounding at both speeds, so there is a source whose pitch can
    // be read.
    noReference.volumeVsSpeed = AnimationCurve({{0, 0.3f, 0, 0}, {1, 0.3f, 0, 0}});
    // These are 0.2 and 0.83 of full speed, which would give pitches of 0.4 and 1.67 if the pitch
    // followed the speed.
    for (float speed : {12.f, 50.f}) {
        SCOPED_TRACE(speed);
        steady(speed);
        ASSERT_TRUE(playing(fixed) && playing(noReference));
        EXPECT_FLOAT_EQ(playing(fixed)->pitch, 1);
        EXPECT_FLOAT_EQ(playing(noReference)->pitch, 1);
    }
}

TEST_F(TrackCartSoundTest, OffTheTrackTheSoundKeepsItsLastSpeedAndFadesByAFifthEachStep) {
    CartSoundClipInfo& info = clip(addClip());
    steady(45);
    const float volume = playing(info)->volume;
    cart->RemoveFromTrack();
    // At 5 u/s the pitch would drop to about 0.17, so staying at 1.5 shows that the speed from
    // before the removal is in use.
    roll(5);  // what the body does now no longer counts
    for (int step = 1; step <= 4; ++step) {
        run(1);
        ASSERT_TRUE(playing(info));
        // The volume starts near 0.25 * 0.8 = 0.2 and goes 0.16, 0.128, 0.102, 0.082.
        EXPECT_NEAR(playing(info)->volume, volume * std::pow(0.8f, float(step)), 0.01f);
        EXPECT_NEAR(playing(info)->pitch, 1.5f, 0.01f);
    }
}

TEST_F(TrackCartSoundTest, StandingOnLevelTrackFeelsOneAndAnyJoltIsClampedToTenthsAndTen) {
    steady(0);
    EXPECT_NEAR(sound->GetIntensityModifier(), 1, 1e-3f);
    const engine::Vec3 v = body->velocity();
    const engine::Vec3 g = engine::Physics::gravity();
    const float dt = engine::Time::fixedDeltaTime();
    // The modifier compares the body with the last velocity and rotation, so writing those fields
    // stages a jolt without running a step.
    sound->lastVelocity = v + engine::Vec3(500, 0, 0);  // a violent sideways jolt
    EXPECT_FLOAT_EQ(sound->GetIntensityModifier(), 10);
    sound->accelerationAmplification = 1;
    // A velocity change of exactly g * dt is what gravity alone causes in one step, which leaves
    // no felt acceleration and brings the result to the lower limit.
    sound->lastVelocity = v - g * dt;  // free fall: nothing felt at all
    EXPECT_FLOAT_EQ(sound->GetIntensityModifier(), 0.1f);
    sound->accelerationAmplification = 0.01f;
    // With no change of velocity only the turn counts: 30 degrees * 0.01 adds 0.3 to the 1 of a
    // standing cart.
    sound->lastVelocity = v;
    sound->lastRotation = carObject->rotation() * engine::math::euler(0, 30, 0);
    EXPECT_NEAR(sound->GetIntensityModifier(), 1.3f, 1e-3f) << "30 degrees turned in one step";
}

TEST_F(TrackCartSoundTest, ClipsTakeTurnsOnThePooledSources) {
    const std::size_t slowIndex = addClip(), fastIndex = addClip();
    CartSoundClipInfo& slow = clip(slowIndex);
    CartSoundClipInfo& fast = clip(fastIndex);
    // At 12 u/s (0.2 of full speed) only the slow curve is above zero, at 48 u/s (0.8) only the
    // fast one. The two ranges meet at 0.5, where both are zero, so one source can serve both
    // clips.
    slow.volumeVsSpeed = AnimationCurve({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {0.5f, 0, 0, 0}, {1, 0, 0, 0}});
    fast.volumeVsSpeed = AnimationCurve({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.8f, 1, 0, 0}, {1, 1, 0, 0}});
    steady(12);
    EXPECT_TRUE(playing(slow));
    EXPECT_FALSE(playing(fast));
    steady(48);
    EXPECT_FALSE(playing(slow));
    ASSERT_TRUE(playing(fast));
    ASSERT_EQ(sound->sources.size(), 1u) << "the fast clip took the source the slow one left";
    EXPECT_EQ(playing(fast)->clip, fast.clip);
}

}  // namespace
}  // namespace track_test

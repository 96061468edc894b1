#pragma once
// Oxbrin::Track::TrackCartSound — the rolling sound of a cart. Each physics step every clip's volume follows
// the cart's speed along its track through the clip's volume curve, its pitch rises with that speed, and the
// loudness grows with the sideways and vertical jolts a rider would feel and with sudden turns. Off the track
// the sound keeps the last speed and fades by a factor 0.8 per step. The cart is read only through
// TrackCart::CurrentTrack and TrackCart::GetVelocityOnTrack.
//
// The object's own AudioSource is the template of the sources that play the clips (they copy its 3D
// settings) and never plays itself. Sources are pooled on the object and reused once a clip falls silent.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace Oxbrin::Track {

class TrackCart;

// One rolling sound of a cart, edited in the scene.
struct CartSoundClipInfo {
    std::shared_ptr<engine::AudioClip> clip;  // the looping sound
    float referenceSpeedPercent = 0.5f;  // fraction of maxSpeed with the recorded pitch and the default curve's peak
    float speedScale = 1.0f;             // 0: fixed pitch .. 1: pitch proportional to speed
    engine::AnimationCurve volumeVsSpeed;  // volume by speed / maxSpeed
    engine::Ref<engine::AudioSource> currentSource;  // the source playing it; none while silent

    CartSoundClipInfo() { GenerateCurve(); }
    // The default curve: silent at rest and at maxSpeed, 0.5 at the reference speed, flat at each key.
    void GenerateCurve();
};

class TrackCartSound : public engine::Behaviour {
public:
    float maxSpeed = 60;                      // u/s at the end (1.0) of the volume curves; faster counts as this
    float rotationAmplification = 0.01f;      // loudness per degree turned in one physics step
    float accelerationAmplification = 0.01f;  // loudness per u/s² of felt sideways/vertical acceleration beyond g
    std::vector<CartSoundClipInfo> clips;

    // --- taken at start-up ---
    engine::Ref<engine::AudioSource> primarySource;
    engine::Ref<TrackCart> cart;
    engine::Ref<engine::Rigidbody> cartRB;
    float baseVolume = 1;

    // --- state ---
    float trackiness = 0;             // 1 on a track; decays by 0.8 per step off it
    engine::Vec3 lastVelocity{0};     // u/s, at the last step on a track
    engine::Quat lastRotation{0, 0, 0, 0};  // world rotation at the last step on a track; all zero at first
    std::vector<engine::Ref<engine::AudioSource>> sources;  // created for the clips, reused once disabled

    // The loudness factor of this step, clamped to 0.1..10; advances lastVelocity and lastRotation.
    float GetIntensityModifier();
    // The first disabled pooled source, or a new one with the primary source's settings.
    engine::AudioSource* AllocSource();

    void start() override;
    void fixedUpdate() override;
};

}  // namespace Oxbrin::Track

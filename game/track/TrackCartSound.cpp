/*
 * Turns a cart's motion into looping sounds played through pooled sources. start() takes the
 * template source, the cart and its body; fixedUpdate() then picks a loudness factor, from
 * GetIntensityModifier() on a track or from the fading trackiness off it, and scales each clip's
 * curve value by it. Both paths share lastVelocity, which stays frozen off the track and so
 * supplies the speed while the sound fades. A source's enabled flag doubles as its free mark in
 * the pool.
 */
#include "game/track/TrackCartSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace Oxbrin::Track {
namespace {

constexpr float kOffTrackFade = 0.8f;  // per physics step

// Degrees between two rotations. A rotation that is all zeros (nothing stored yet) is at 180° from anything,
// as the plain dot-product formula gives.
float degreesBetween(const engine::Quat& a, const engine::Quat& b) {
    const float la = glm::length(a), lb = glm::length(b);
    // The dot of two unit quaternions is the cosine of half the angle, hence the doubling below.
    // The absolute value treats q and -q as one rotation, and the cap at 1 keeps rounding from
    // pushing acos out of its domain.
    const float d = la > 0 && lb > 0 ? std::min(std::fabs(glm::dot(a, b)) / (la * lb), 1.f) : 0.f;
    return 2 * std::acos(d) * 180 / float(M_PI);
}

}  // namespace

void CartSoundClipInfo::GenerateCurve() {
    // A later change of referenceSpeedPercent doesn't move the peak until this runs again;
    // fixedUpdate() calls it only for an empty curve.
    volumeVsSpeed = engine::AnimationCurve({{0, 0, 0, 0}, {referenceSpeedPercent, 0.5f, 0, 0}, {1, 0, 0, 0}});
}

void TrackCartSound::start() {
    primarySource = object().getComponent<engine::AudioSource>();
    if (primarySource) {
        primarySource->loop = true;
        primarySource->playOnAwake = false;
        primarySource->setEnabled(false);
        baseVolume = primarySource->volume;
    }
    cart = object().getComponent<TrackCart>();
    cartRB = object().getComponent<engine::Rigidbody>();
}

// Must run once per physics step, since the stored velocity is taken to be one step old. With
// gravity 10 down and the cart accelerating upward at 5, the felt length is 15, so without a turn
// the factor is 1 + 5 * 0.01 = 1.05.
float TrackCartSound::GetIntensityModifier() {
    const engine::Vec3 velocity = cartRB ? cartRB->velocity() : engine::Vec3(0);
    const engine::Vec3 gravity = engine::Physics::gravity();
    const engine::Quat rotation = object().rotation();
    // The felt (proper) acceleration, sign reversed; only its length across the direction of travel counts.
    engine::Vec3 felt = (lastVelocity - velocity) / engine::Time::fixedDeltaTime() + gravity;
    engine::Vec3 local = glm::inverse(rotation) * felt;
    local.z = 0;
    const float m = glm::length(local);
    const float g = glm::length(gravity);
    const float turn = degreesBetween(lastRotation, rotation);
    lastVelocity = velocity;
    lastRotation = rotation;
    return std::max(0.1f, std::min(1 + (m - g) * accelerationAmplification + turn * rotationAmplification, 10.f));
}

engine::AudioSource* TrackCartSound::AllocSource() {
    for (auto& s : sources)
        if (s && !s->enabled()) return s.get();
    auto* s = object().addComponent<engine::AudioSource>();
    if (const engine::AudioSource* p = primarySource.get()) {
        s->dopplerLevel = p->dopplerLevel;
        s->ignoreListenerPause = p->ignoreListenerPause;
        s->ignoreListenerVolume = p->ignoreListenerVolume;
        s->maxDistance = p->maxDistance;
        s->minDistance = p->minDistance;
        s->mute = p->mute;
        s->priority = p->priority;
        s->rolloff = p->rolloff;
        s->stereoPan = p->stereoPan;
        s->spatialBlend = p->spatialBlend;
    }
    // Clip, pitch and volume are not copied because fixedUpdate() sets them itself.
    s->loop = true;
    sources.emplace_back(s);
    return s;
}

void TrackCartSound::fixedUpdate() {
    if (!cart) return;
    float speed = std::min(glm::length(cart->GetVelocityOnTrack()), maxSpeed);
    float mod;
    if (cart->CurrentTrack()) {
        trackiness = 1;
        mod = GetIntensityModifier();
    } else {
        speed = glm::length(lastVelocity);
        // Gives 0.8, 0.64, 0.512 on the steps after leaving a track. A cart that has not been on
        // one yet stays at 0, so its clips are silent.
        trackiness *= kOffTrackFade;
        mod = trackiness;
    }
    for (CartSoundClipInfo& info : clips) {
        if (info.volumeVsSpeed.empty()) info.GenerateCurve();
        const float volume = mod * info.volumeVsSpeed.evaluate(speed / maxSpeed);
        if (volume <= 0) {
            // Disabling returns the source to AllocSource()'s search. The reference is dropped
            // too, or this clip could later take back a source that another clip is using.
            if (info.currentSource) info.currentSource->setEnabled(false);
            info.currentSource = nullptr;
            continue;
        }
        engine::AudioSource* source = info.currentSource ? info.currentSource.get() : AllocSource();
        info.currentSource = source;
        source->clip = info.clip;
        bool enabled = true;
        if (info.referenceSpeedPercent == 0 || info.speedScale == 0) {
            source->pitch = 1;
        } else {
            // With maxSpeed 60 and a reference of 0.5, speed 45 gives pitch 1.5 at speedScale 1
            // and 1.25 at speedScale 0.5.
            source->pitch = (1 - info.speedScale) + info.speedScale * speed / (info.referenceSpeedPercent * maxSpeed);
            enabled = source->pitch > 0;
        }
        source->setEnabled(enabled);
        source->volume = volume * baseVolume;
        // A loop that is already running must not be restarted on each step.
        if (enabled && !source->isPlaying()) source->play();
    }
}

}  // namespace Oxbrin::Track

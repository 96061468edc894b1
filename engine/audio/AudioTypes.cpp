/*
 * Tells the type registry the names under which the audio behaviours' settings and operations can
 * be reached.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Serialization.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) {
    // These numbers repeat the values of AudioRolloff and have to change with them.
    registry.enumeration<AudioRolloff>("AudioRolloff", {{"Logarithmic", 0}, {"Linear", 1}});
    // The operation names are what Behaviour::invoke() looks up: invoke("play", 2) works through
    // this entry, while a name not listed here only logs a warning.
    registry.type<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
        .field("stereoPan", &AudioSource::stereoPan)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloff", &AudioSource::rolloff)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("priority", &AudioSource::priority)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause);
    // Registered without fields, since pause and volume are static and belong to no one listener.
    registry.type<AudioListener>("AudioListener");
}

}  // namespace engine

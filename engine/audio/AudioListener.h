#pragma once
// engine::AudioListener — the ears of the scene, usually on the main camera; sources are heard from its
// object's position and orientation. One listener is in use at a time: the one enabled most recently that is
// still active and enabled (a second one logs a warning). Without any listener sources play as 2D sounds.
//
// The pause and master volume are process-wide and survive scene loads: a pause menu pauses every source
// (except those that ignore the listener's pause) and unpausing resumes exactly those that were playing.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;

    static void setPause(bool paused);
    static bool paused();
    // Master volume 0..1 applied to every source that does not ignore the listener's volume.
    static void setVolume(float volume);
    static float volume();

    // The listener in use, or nullptr.
    static AudioListener* active();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

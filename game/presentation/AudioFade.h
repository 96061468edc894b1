#pragma once
// The fixed-step fades of the level's sounds: each frame a source loses `step` of volume until it is silent
// and stopped. The steps are per frame, so a fade's length follows the frame rate (100 frames for the horn).
#include "engine/audio/AudioSource.h"

// Lowers the volume by `step`; at 0 (or within rounding of it) sets 0, stops the source and returns true.
inline bool fadeOutStep(engine::AudioSource& source, float step) {
    if (source.volume > 0) source.volume -= step;
    // A run of float steps from 1 lands a hair above or below 0; within a thousandth of a step counts as 0.
    if (source.volume > step * 1e-3f) return false;
    source.volume = 0;
    source.stop();
    return true;
}

#pragma once
// SoundManager — the level's sounds. So far it holds only the flag the driving controls raise while the brake
// is held; the sources and their rules join this class later.
#include "engine/core/Behaviour.h"

class SoundManager : public engine::Behaviour {
public:
    static inline bool _playScratch = false;  // true while the brake button is held
};

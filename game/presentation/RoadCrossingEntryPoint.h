#pragma once
// RoadCrossingEntryPoint — opens a road-crossing zone when the player's locomotive enters its volume; the
// matching exit point closes it and rewards a horn sounded inside. The zone flag lives here, where the
// crossings keep it; the horn (SoundManager) reads it.
#include "engine/core/Behaviour.h"

class RoadCrossingEntryPoint : public engine::Behaviour {
public:
    static inline bool _roadEntryPoint = false;  // true while the player's train is inside a road-crossing zone
};

#pragma once
// RoadCrossingEntryPoint — opens a road-crossing zone when the player's locomotive enters its volume; the
// matching RoadCrossingExitPoint closes it and rewards a horn sounded inside. The zone flag lives here, where the
// crossings keep it; the horn (SoundManager) reads it. The entry's own audio source (the crossing's warning
// bell) starts as the zone opens.
#include "engine/core/Behaviour.h"

class RoadCrossingEntryPoint : public engine::Behaviour {
public:
    static inline bool _roadEntryPoint = false;  // true while the player's train is inside a road-crossing zone;
                                                 // cleared by every entry point's start-up and by any exit

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

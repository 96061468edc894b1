#pragma once
// PlayRoadCrossingBell — a trigger volume before a level crossing. When the player's locomotive enters it, the
// sound manager rings the crossing bell and the volume switches itself off: each crossing rings once a level.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SoundManager;

class PlayRoadCrossingBell : public engine::Behaviour {
public:
    engine::Ref<SoundManager> _soundManager;  // found at start-up on "Sound Manager All Sources"

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

#pragma once
// CrossingBarrier — the barriers and warning lamps of a level crossing, on the volume that spans the line on
// both sides of the road. The barriers come down while the player's locomotive is inside the volume, and the
// lamps flash in turn; as the locomotive leaves it (the train then clear of the road) the barriers rise.
// Road vehicles wait at the crossing's hold lines while it is shut (CrossingHoldLine).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"

class CrossingBarrier : public engine::Behaviour {
public:
    // --- scene ---
    // Barrier arms, lying along their object's +X when down; each turns about its own Z axis to rise.
    std::vector<engine::Ref<engine::Object>> _arms;
    // Lit lamp objects; even ones glow in one half of the flash, odd ones in the other.
    std::vector<engine::Ref<engine::Object>> _lamps;
    float _raiseDegrees = 80;   // degrees of an open arm above the road
    float _swingSeconds = 3;    // s for an arm to go fully up or down
    float _flashSeconds = 0.5f; // s each half of the flash

    // --- running state, reset at start-up ---
    bool closed = false;  // the locomotive is inside the volume: the road is shut
    float _raised = 1;    // 1 fully up .. 0 fully down

    // The road is shut while the locomotive is inside and until the arms are fully up again.
    bool shut() const { return closed || _raised < 1; }

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void pose() const;
    void flash();

    std::vector<engine::Quat> down_;  // the arms' local rotations when down, taken at start-up
    float flashClock_ = 0;            // s since the road was shut
    bool lampsLit_ = false;           // some lamp may be lit: the lamps still need switching
};

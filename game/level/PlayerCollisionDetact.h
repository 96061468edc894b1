#pragma once
// PlayerCollisionDetact — a diagnostic on parts of the player's train: it writes every collision and trigger
// entry it meets to the log (at debug level, so a normal run stays quiet), naming both objects.
#include "engine/core/Behaviour.h"

class PlayerCollisionDetact : public engine::Behaviour {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
};

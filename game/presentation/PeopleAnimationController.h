#pragma once
// PeopleAnimationController — a character of a crowd or a walker: in its first frame it picks its pose on its
// animator by its kind (charState) and keeps it for the level: 1 a boy ("boy" 0 or 1), 2 a girl ("girl" 1, 2 or
// 3), 3 walking ("walk" on), 4 seated ("sit" 0 or 1). Other kinds keep the animator's default.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

class PeopleAnimationController : public engine::Behaviour {
public:
    enum State { kBoy = 1, kGirl = 2, kWalking = 3, kSeated = 4 };

    engine::Ref<engine::Animator> thisAnimator;  // found at start-up on the character
    int charState = 0;                           // scene (a walker's mover sets kWalking)
    bool once = false;                           // set at start-up, cleared once the pose is picked

    void start() override;
    void update() override;
};

/*
 * start finds the animator and arms `once`; the first update then sets one animator parameter
 * chosen by charState.
 */
#include "game/presentation/PeopleAnimationController.h"

#include "engine/core/Random.h"
#include "engine/render/Animator.h"

void PeopleAnimationController::start() {
    thisAnimator = object().getComponent<engine::Animator>();
    once = true;
}

void PeopleAnimationController::update() {
    if (!once) return;
    // Cleared before the animator check, so a character without an animator is not tried again
    // each frame.
    once = false;
    engine::Animator* a = thisAnimator.get();
    if (!a) return;
    switch (charState) {
        case kBoy: a->setInteger("boy", engine::Random::range(0, 2)); break;
        case kGirl: a->setInteger("girl", engine::Random::range(1, 4)); break;
        case kWalking: a->setBool("walk", true); break;
        case kSeated: a->setInteger("sit", engine::Random::range(0, 2)); break;
        default: break;
    }
}

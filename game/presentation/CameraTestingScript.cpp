/*
 * Eases a camera onto a fixed offset from lookAt, then keeps it there. start measures that offset;
 * ResetValue restores it and sets the progress to 0, which makes update run the glide again.
 */
#include "game/presentation/CameraTestingScript.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

void CameraTestingScript::start() {
    if (lookAt) startOffset = object().position() - lookAt->position();
    firstOffset_ = startOffset;
}

void CameraTestingScript::ResetValue() {
    animationOffset = {0, 0.5f, -0.5f};
    startOffset = firstOffset_;
    transistion = 0;
}

void CameraTestingScript::update() {
    if (engine::Input::getKeyDown(engine::Key::A)) ResetValue();
    if (!lookAt) return;
    MoveVector = lookAt->position() + startOffset;
    if (transistion < 1) {
        // Progress is used before it is advanced, so the first frame stands at the full
        // animationOffset; with a duration of 2 s, half a second brings it to 0.25.
        object().setPosition(engine::math::lerp(MoveVector + animationOffset, MoveVector, transistion));
        transistion += engine::Time::deltaTime() / animationDuration;
        object().lookAt(lookAt->position() + engine::math::kForward);
    } else {
        // Also at exactly 1, which a frame time dividing the duration evenly reaches: there the glide is over.
        object().setPosition(MoveVector);
    }
}

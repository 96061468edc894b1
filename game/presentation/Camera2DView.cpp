/*
 * Holds a world-space offset, so the player's turning does not swing the camera.
 */
#include "game/presentation/Camera2DView.h"

void Camera2DView::start() {
    if (player) offset = object().position() - player->position();
}

void Camera2DView::lateUpdate() {
    if (player) object().setPosition(player->position() + offset);
}

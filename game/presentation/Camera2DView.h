#pragma once
// Camera2DView — keeps the camera at the distance from `player` it had at start-up, without turning: a map-like
// view from above that slides along with the train.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Camera2DView : public engine::Behaviour {
public:
    engine::Ref<engine::Object> player;
    engine::Vec3 offset{0};  // u, camera minus player, taken at start-up

    void start() override;
    void lateUpdate() override;
};

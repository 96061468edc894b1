#pragma once
// CameraTestingScript — a glide-in camera: after a reset it slides from half a unit above and behind its
// resting place onto it within `animationDuration`, looking just ahead of `lookAt`; then it rides along at the
// distance it started with. CameraActive resets it each time its camera is chosen; the A key resets it too.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CameraTestingScript : public engine::Behaviour {
public:
    engine::Ref<engine::Object> lookAt;
    engine::Vec3 startOffset{0};      // u, camera minus lookAt at start-up
    engine::Vec3 MoveVector{0};       // u, the resting place this frame
    engine::Vec3 animationOffset{0, 0.5f, -0.5f};  // u, where the glide starts from, beside the resting place
    float transistion = 0;            // 0..1, progress of the glide
    float animationDuration = 2;      // s

    void start() override;
    void update() override;
    void ResetValue();
    void LastCoachOuterValue() { ResetValue(); }

private:
    engine::Vec3 firstOffset_{0};  // startOffset as start-up found it
};

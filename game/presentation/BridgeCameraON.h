#pragma once
// BridgeCameraON — a one-shot trigger volume before a bridge: when the player's locomotive enters it, the
// main camera takes a fixed place near the train for the passage (CameraTransition::CameraPositionForEnterBridge)
// and the view that was showing returns once the train is 200 u past that place. The volume then switches
// itself off, so it fires once per level. Its object also carries the trigger and an audio source (a whoosh).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CameraTransition;

class BridgeCameraON : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<CameraTransition> _cameraTransition;  // the main camera; the scene's first one when left empty
    engine::Vec3 _bridgeCamPos{0};  // u, the camera's place in the axes of the train's "engine_top_target"

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

#pragma once
// The camera rig of a driving scene: the main camera's CameraTransition (seven views round the train) with
// the camera button's CameraButtonCycle (which adds the driver's seat), the orbit camera object the first view
// hands over to, the InputManager that turns drags into look-around, and the HUD's camera button (top right,
// left of the pause button; the C key and a controller's X press it). Bridge cameras are trackside items
// (`item bridgecam`, built by bridgeCameraItem).
#include "engine/core/Scene.h"
#include "tools/scenegen/ItemBuilders.h"

namespace railcab::world {

// Adds the rig to a scene that holds the lights' "Main Camera" and the cab's HUD canvas `hud`.
void addCameraRig(engine::Scene& scene, engine::Object* hud);

// `item bridgecam ... camera=X,Y,Z`: a one-shot volume on the item's track that puts the main camera at X,Y,Z
// in the axes of the passing locomotive's top target (BridgeCameraON).
void bridgeCameraItem(ItemContext& c);

}  // namespace railcab::world

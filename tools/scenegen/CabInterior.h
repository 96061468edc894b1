#pragma once
// The driver's cab inside a locomotive template: a simple interior (desk with dials and the power handle,
// windscreen frame, side walls below and above the side windows, ceiling, back wall, seat) and the cab camera
// at the driver's eye, tagged "driver_cam", with the look-around (CameraController). The camera starts switched
// off; the driving scene's camera button switches it on. The body's faces and windscreens are one-sided, so
// from inside the driver looks out through them; from outside the interior stays hidden in the body.
#include <string>

#include "engine/core/Object.h"
#include "tools/scenegen/SceneKit.h"
#include "tools/scenegen/TrainBuilder.h"

namespace railcab::world {

void addCabInterior(engine::Scene& holder, engine::Object* locomotive, const TrainLook& look, AssetSink& sink,
                    const std::string& assetPrefix);

}  // namespace railcab::world

#include "tools/scenegen/LineLevel.h"

#include "tools/scenegen/CameraRig.h"
#include "tools/scenegen/DrivingCab.h"

namespace railcab::world {

CabObjects addLineLevel(engine::Scene& scene, const DrivingSceneResult& built, AssetSink& sink) {
    CabObjects cab = addDrivingCab(scene, built, sink);
    addCameraRig(scene, cab.hud);
    return cab;
}

}  // namespace railcab::world

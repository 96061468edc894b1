#include "tools/scenegen/LineLevel.h"

#include "game/level/GameController.h"
#include "tools/scenegen/AdvertPieces.h"
#include "tools/scenegen/CameraRig.h"
#include "tools/scenegen/DrivingCab.h"
#include "tools/scenegen/LevelPanels.h"
#include "tools/scenegen/RoadCrossing.h"
#include "tools/scenegen/SignalHud.h"
#include "tools/scenegen/TimeOfDay.h"
#include "tools/scenegen/TutorialHints.h"

namespace railcab::world {

CabObjects addLineLevel(engine::Scene& scene, const DrivingSceneResult& built, AssetSink& sink, const LineSounds& sounds) {
    CabObjects cab = addDrivingCab(scene, built, sink);
    addLevel(scene, cab, sink);
    addLevelAdverts(scene, *findOrPlace(scene, nullptr, "GameController")->getComponent<GameController>());
    addSignalHud(scene, cab);
    // The camera button sits with the cab's controls, hidden behind the level's panels as they are.
    addCameraRig(scene, cab.gameplayPanel);
    addTimeOfDay(scene, sink);
    // The horn sits with the cab's controls too.
    addLineSound(scene, sounds, cab.gameplayPanel);
    addRoadCrossingLevel(scene, cab.gameplayPanel, sounds.clips);
    addTutorial(scene, cab);
    return cab;
}

}  // namespace railcab::world

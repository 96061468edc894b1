#pragma once
// The cab of the driving scene: the train assembler ("Train Generation"), the cab controller ("Speed
// Controller") and the cab's HUD canvas (throttle slider, brake, forward and reverse buttons, speedometer and
// speed-limit sign, the turning control with the turn arrows), wired together. Keys and game controllers reach
// the same widgets through the widgets' KeyMap names ("Throttle", "Brake", "Forward", "Reverse", "Turn").
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiTypes.h"

namespace Oxbrin::Track {
class Track;
}
namespace engine {
class Slider;
}
class SpeedController;
class TrainGenerationAdvance;
namespace engine {
class Button;
}

namespace railcab::world {

// What the cab needs from the rest of the scene. Routes and start pieces are listed by route index
// (journey − 1 for the built-in journeys); the templates are the built-in slots 1..6.
struct CabInputs {
    std::vector<engine::Object*> routes;
    std::vector<Oxbrin::Track::Track*> startPieces;
    std::vector<std::shared_ptr<engine::Prefab>> locomotives;
    std::vector<std::shared_ptr<engine::Prefab>> coachSets;
};

struct CabObjects {
    engine::Object* hud = nullptr;            // the canvas "Cab HUD"
    engine::Object* gameplayPanel = nullptr;  // "Gameplay Panel" under it, holding every control of the drive
    engine::Slider* turningControl = nullptr;  // for the scene's TrainSwitch
    SpeedController* controller = nullptr;
    TrainGenerationAdvance* assembler = nullptr;
};

// Adds the cab to `scene`. The files of the button faces (sprites, by asset path) are added to `files`.
// In a running scene the objects wake only once they are complete, so the stored selection is built at once.
CabObjects buildDrivingCab(engine::Scene& scene, const CabInputs& inputs, std::map<std::string, std::string>& files);

}  // namespace railcab::world

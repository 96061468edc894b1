#pragma once
// The HUD's signal, in the middle of the turn arrows' row ("Turn Arrows"): the frame (tag "signal") with a red
// and a green lamp (tags "redlight", "greenlight"), each with its pulse, all hidden until a red signal lights
// them, and the stop-train message above the row. The row's children keep their order: 0 and 1 the arrows,
// 2 the track-change message (the switches' HUD relies on it), 3 the stop-train message (the lamps' parent's
// child 3, as the signal rules expect), then the frame and the lamps. The level controller gets them for its
// respawn.
#include "engine/core/Scene.h"
#include "tools/scenegen/DrivingHud.h"

class GameController;

namespace railcab::world {

struct SignalHudObjects {
    engine::Object* frame = nullptr;
    engine::Object* red = nullptr;
    engine::Object* green = nullptr;
    engine::Object* stopMessage = nullptr;
};

// Adds the signal to the row `arrows` and wires `controller` (may be null) to it.
SignalHudObjects buildSignalHud(engine::Scene& scene, engine::Object& arrows, GameController* controller);
// The same on the cab's row, for the level's controller ("GameController").
void addSignalHud(engine::Scene& scene, const CabObjects& cab);

}  // namespace railcab::world

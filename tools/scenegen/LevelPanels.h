#pragma once
// The level on the driving scene's HUD: the strip with clock, XP, coins and next-stop distance (top centre),
// the pause button (top right), the pantograph button and its indicator (right edge, above the cab panel), the
// station pop-up, and the level controller's panels — pause with the sound settings, crash with the second
// chance, time-out, completion — and the loading screen of the exits. Everything is wired to the level's
// behaviours: GameController, LevelTimer and the coin wallet.
//
// Layout in canvas units of the 1280×720 reference; the cab's own controls (DrivingHud) keep their corners and
// the bottom centre stays free.
#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "tools/scenegen/DrivingHud.h"
#include "tools/scenegen/SceneKit.h"

class GameController;
class LevelTimer;

namespace engine {
class Text;
}

namespace railcab::world {

struct LevelHud {
    engine::Text* clock = nullptr;
    engine::Text* timeLimit = nullptr;
    engine::Text* xp = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* nextStop = nullptr;
    engine::Object* pauseButton = nullptr;
    engine::Object* popUp = nullptr;  // tagged "stationapproach"; child 0 is its text
};

// Builds the strip, buttons and panels on the cab's HUD and wires `controller` to them, and `timer`'s texts.
// The files of the faces (sprites) and of the loading screen's animator go into `files`.
LevelHud buildLevelHud(engine::Scene& scene, const CabObjects& cab, GameController& controller, LevelTimer& timer,
                       std::map<std::string, std::string>& files);

// The level of a driving scene that holds the cab: the HUD above, and the objects the level's behaviours find
// by name — "GameController", "Level Time and XP", "Sound Manager All Sources", "blast_particle" — together
// with the coin wallet and the loading-screen data. Objects the scene already holds (the main line's level
// controllers) are reused; missing ones are made under "Level Controllers". Works for any line's scene.
void addLevel(engine::Scene& scene, const CabObjects& cab, AssetSink& sink);

}  // namespace railcab::world

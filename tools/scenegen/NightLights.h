#pragma once
// What lights up at night: the station lamps (a glowing bulb, a point light under it and a halo) and the lit
// windows of buildings and coaches. Their two materials are the ones the time of day switches (the scene's
// "EmisionObject"); the lamps' lights follow their bulbs' material, so one switch lights all of them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tools/scenegen/MeshBuilder.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

std::shared_ptr<engine::Material> stationLampMaterial(AssetSink& sink);
std::shared_ptr<engine::Material> windowMaterial(AssetSink& sink);

// A bundle refers to the game's own lamp and window materials instead of carrying copies: the scene switches
// those, so copies would leave a downloaded route's lamps and coaches' windows dark. Takes them out of `files`.
void leaveOutGlowMaterials(std::map<std::string, std::string>& files);

// Panes on the two long walls (±x) of a box placed as MeshBuilder::box places it, in rows one storey apart.
void boxWindows(MeshBuilder& windows, const Place& box, const glm::vec3& size);

// The night parts of one scenery object, gathered while its mesh is built.
struct NightParts {
    MeshBuilder windows;
    MeshBuilder lamps;                    // the bulbs
    std::vector<glm::vec3> lampLights;  // where each lamp's light hangs, in the object's frame
};

// A lamp's bulb at `top` (the top of its post) and its light just under it.
void stationLamp(NightParts& night, const glm::vec3& top);

// Adds "<name> Windows" and "<name> Lamps" (with a light per lamp) under `parent` for what `night` holds.
void addNightParts(engine::Scene& scene, engine::Object* parent, const std::string& name, NightParts& night,
                   AssetSink& sink, const std::string& assetPrefix);

}  // namespace railcab::world

#pragma once
// The train templates: locomotives and coach sets built from content/trains/fleet.json as real engine
// objects, ready to be written as prefab files or packed into bundles.
//
// A locomotive is a root tagged "player_engine" with a TrackCart, a Rigidbody, a BoxCollider, its coupling
// ConfigurableJoint (connected by the assembler), an AudioSource for the running sound, two head lamps, the
// camera targets "engine_top_target" and "driver_outer_target", and an "engine_sound_tag" object.
// Every car has four "Wheelset N" children that turn as it rolls (WheelSpin).
// A coach set is a root tagged "player_train" whose children are all carts: child 0 a placeholder
// locomotive, then the coaches ("player_coach", the last "player_last_coach"), each coupled to the one
// behind it; the last coach carries the "back_target" camera target.
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "tools/scenegen/SceneKit.h"

namespace railcab::world {

struct TrainLook {
    int slot = 0;        // 1..6 for built-in templates, 0 for a bundle
    std::string bundle;  // bundle name for downloadable ones
    std::string name;
    std::string kind;    // locomotives: diesel, electric; coach sets: passenger, sleeper, freight, tanker
    std::string nose;    // "high-speed" for a streamlined cab
    glm::vec4 body{1}, stripe{1}, roof{0.3f, 0.3f, 0.3f, 1};
    int coaches = 0;
};

struct Fleet {
    std::vector<TrainLook> locomotives, coachSets;
};

// Reads the fleet file; SourceError (file, line 0 or the JSON error's line) on a bad file.
Fleet loadFleet(const std::filesystem::path& file);

constexpr float kLocomotiveLength = 18;  // u, buffer to buffer
constexpr float kCoachLength = 22;       // u
constexpr float kCouplingGap = 1;        // u between two carts

// Builds the template as the first root of `holder`; mesh files go to `sink` under `assetPrefix`.
engine::Object* buildLocomotive(engine::Scene& holder, const TrainLook& look, AssetSink& sink, const std::string& assetPrefix);
engine::Object* buildCoachSet(engine::Scene& holder, const TrainLook& look, AssetSink& sink, const std::string& assetPrefix);

// The body meshes of a locomotive and of one coach of a set, in the cart's frame (rails at y = 0, facing +Z),
// wheels included (for cars that stand still; the templates' carts have wheelsets of their own that turn).
std::shared_ptr<engine::Mesh> locomotiveBody(const TrainLook& look);
std::shared_ptr<engine::Mesh> coachBody(const TrainLook& look);

// The locomotive slot a look fills: its own for the built-in ones, 7 and 8 for the downloadable
// "wdm3a_engine" and "wdp_engine"; 0 for anything else.
int locomotiveSlot(const TrainLook& look);

// The file-name stem of a built-in template: "locomotive-3", "coach-set-2".
std::string templateName(const char* kind, const TrainLook& look);

}  // namespace railcab::world

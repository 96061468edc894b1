/*
 * Adds the cab to a driving scene that has already been built. The journeys of the build result
 * become lists of routes and start pieces by route index, joined by templates for the built-in
 * slots, and buildDrivingCab makes the cab from them. Afterwards the sprite files collected by
 * that call go to the sink, and the new turning slider is linked to the scene's switch operator.
 */
#include "tools/scenegen/DrivingCab.h"

#include <stdexcept>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRegistration.h"
#include "game/data/JourneyCatalogue.h"
#include "game/driving/TrainGenerationAdvance.h"
#include "game/track/Track.h"
#include "game/track/TrainSwitch.h"
#include "tools/scenegen/TrainBuilder.h"

namespace railcab::world {
namespace {

// A template referred to by path only: the scene file names it, the game loads it.
std::shared_ptr<engine::Prefab> templateAt(const char* kind, int slot) {
    TrainLook look;
    look.slot = slot;
    // Only the path is set and nothing is read from disk, so a missing template file goes
    // unnoticed here.
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->setPath("trains/" + templateName(kind, look) + ".prefab.json");
    return prefab;
}

Oxbrin::Track::Track* pieceNamed(const BuiltTrack& track, const std::string& name) {
    for (Oxbrin::Track::Track* piece : track.pieces)
        if (piece->object().name() == name) return piece;
    throw std::runtime_error("the journeys name a start piece \"" + name + "\" that the line does not hold");
}

}  // namespace

CabObjects addDrivingCab(engine::Scene& scene, const DrivingSceneResult& built, AssetSink& sink) {
    engine::TypeRegistry& types = engine::TypeRegistry::instance();
    if (!types.find("Canvas")) engine::registerUiTypes(types);

    CabInputs in;
    for (const Json& j : built.journeys.at("journeys")) {
        const std::size_t index = std::size_t(JourneyCatalogue::routeIndex(j.at("journey").get<int>()));
        const BuiltTrack& track = built.line.tracks.at(j.at("track").get<std::string>());
        // Journeys may come in any order: if the first has route index 3, both lists grow to four
        // entries, and 0 to 2 stay null until a journey fills them.
        if (in.routes.size() <= index) {
            in.routes.resize(index + 1);
            in.startPieces.resize(index + 1);
        }
        in.routes[index] = track.object;
        in.startPieces[index] = pieceNamed(track, j.at("startPiece").get<std::string>());
    }
    for (int slot = 1; slot <= TrainGenerationAdvance::kBuiltInSlots; ++slot) {
        in.locomotives.push_back(templateAt("locomotive", slot));
        in.coachSets.push_back(templateAt("coach-set", slot));
    }
    std::map<std::string, std::string> files;
    CabObjects cab = buildDrivingCab(scene, in, files);
    for (auto& [path, text] : files) sink.text(path, text);
    // The scene's switch operator reads the cab's turning control (the scene is a template: nothing is active).
    for (engine::Object* root : scene.roots())
        root->visit(true, [&](const engine::Object& o) {
            auto* op = o.name() == "TrainSwitch" ? o.getComponent<Oxbrin::Track::TrainSwitch>() : nullptr;
            // The slider exists only once buildDrivingCab has returned, so this link has to come
            // last.
            if (op) op->_MyTurningSlider = cab.turningControl;
            return !op;
        });
    return cab;
}

}  // namespace railcab::world

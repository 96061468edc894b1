/*
 * Generates the game's world files from the content directory: scenes, train templates, bundles
 * and, on request, a map picture. The steps share a pattern: build objects in memory while an
 * AssetSink collects the files they refer to, then write those files and the serialised objects,
 * or pack both into one bundle. The fleet and the sound clips are loaded once and passed to the
 * steps that need them. A step reports failure by returning false with the error text set, or by
 * an exception that the entry point turns into the same result.
 */
#include "tools/scenegen/WorldOutput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/SceneFile.h"
#include "tools/scenegen/LineLevel.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/LevelSound.h"
#include "tools/scenegen/MapPicture.h"
#include "tools/scenegen/MenuScenes.h"
#include "tools/scenegen/NightLights.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Prefab.h"
#include "tools/scenegen/RouteParser.h"
#include "tools/scenegen/RouteScene.h"
#include "tools/scenegen/RoadCrossing.h"
#include "tools/scenegen/TrainBuilder.h"
#include "tools/scenegen/PresentationYard.h"
#include "tools/scenegen/TrackYard.h"
#include "tools/scenegen/TrainGallery.h"
#include "tools/scenegen/TrainSounds.h"

namespace railcab::world {
namespace {

namespace fs = std::filesystem;

// Creates the parent directories first. A failure there is not reported by itself: the file then
// cannot be opened, and the stream test below catches it. Binary mode keeps line ends as they are
// in the text on every platform.
bool writeText(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) error = "cannot write " + file.string();
    return bool(out);
}

// The assets go out before the scene, so when they fail no scene file referring to them is
// written. The scene's own name makes the file name: "menu" becomes scenes/menu.scene.json.
bool writeScene(engine::Scene& scene, const AssetSink& sink, const fs::path& out, std::string& error) {
    if (!sink.write(out.string(), error)) return false;
    std::error_code ec;
    fs::create_directories(out / "scenes", ec);
    return engine::writeSceneFile(scene, out / "scenes" / (scene.name() + ".scene.json"), error);
}

// The slots of the fleet's diesel locomotives, whose running sound is the diesel's.
std::vector<int> dieselSlots(const Fleet& fleet) {
    // A locomotive whose slot is 0 fills no place a player can choose, so it is left out;
    // downloadable diesels count through their slots 7 and 8.
    std::vector<int> slots;
    for (const TrainLook& t : fleet.locomotives)
        if (t.kind == "diesel" && locomotiveSlot(t)) slots.push_back(locomotiveSlot(t));
    return slots;
}

// Writes the scene and, beside it, a journeys file with the same stem. The meshes are filed under
// the route file's stem instead, so "dezora-ve-ravedav.route" gives the prefix
// "world/dezora-ve-ravedav" whatever the scene is called.
bool writeDrivingScene(const fs::path& route, const std::string& sceneName, int buildIndex, const fs::path& out,
                       const Fleet& fleet, const SoundClips& sounds, std::string& error) {
    LineDef line = loadRoute(route);
    LineGeometry geometry(line);
    engine::Scene scene(nullptr, sceneName, buildIndex, true);
    AssetSink sink;
    DrivingSceneResult result = buildDrivingScene(scene, geometry, sink, "world/" + route.stem().string());
    // Needs the result of buildDrivingScene, so the level is added after the line stands and
    // before anything is written.
    addLineLevel(scene, result, sink, {sounds, route.stem().string(), dieselSlots(fleet)});
    if (!writeScene(scene, sink, out, error)) return false;
    return writeText(out / "scenes" / (sceneName + ".journeys.json"), result.journeys.dump(2) + "\n", error);
}

// The menu has build index 0; the main line's scene takes 1 and the downloaded route's 2.
bool writeMenuScene(const fs::path& content, const fs::path& out, const Fleet& fleet, const SoundClips& sounds,
                    std::string& error) {
    LineDef line = loadRoute(content / "routes" / "menu-station.route");
    LineGeometry geometry(line);
    engine::Scene menu(nullptr, "menu", 0, true);
    AssetSink sink;
    buildMenuScene(menu, geometry, fleet, sounds, loadMenuLinks(content / "settings" / "outside-pages.json"), sink);
    if (!writeScene(menu, sink, out, error)) return false;
    return true;
}

// The downloaded route's level scene, wired to the route of the bundle.
bool writeRouteScene(const fs::path& file, const fs::path& out, const Fleet& fleet, const SoundClips& sounds,
                     std::string& error) {
    LineDef line = loadRoute(file);
    LineGeometry geometry(line);
    engine::Scene scene(nullptr, "route", 2, true);
    AssetSink sink;
    buildRouteScene(scene, geometry, sink, {sounds, file.stem().string(), dieselSlots(fleet)});
    return writeScene(scene, sink, out, error);
}

// The downloadable route: the whole line under one root named after the bundle, with its journey side file.
bool writeRouteBundle(const fs::path& file, const fs::path& out, const SoundClips& sounds, std::string& error) {
    LineDef line = loadRoute(file);
    LineGeometry geometry(line);
    // The bundle, its root object, its asset prefix and both side files take the name given inside
    // the route, not the route file's stem.
    const std::string& name = line.name;
    engine::Prefab prefab;
    AssetSink sink;
    engine::Object* root = place(prefab.holder(), nullptr, name);
    DrivingSceneResult result = buildDrivingScene(prefab.holder(), geometry, sink, name, {root, false});
    addPassBySounds(prefab.holder(), root, sounds);
    addCrossingBells(prefab.holder(), sounds);
    std::map<std::string, std::string> files = sink.files();
    // Works on a copy of the sink's files, before the prefab and journey texts join them.
    leaveOutGlowMaterials(files);
    files[name + ".prefab.json"] = engine::sceneText(prefab.holder());
    files[name + ".journeys.json"] = result.journeys.dump(2) + "\n";
    std::error_code ec;
    fs::create_directories(out / "bundles", ec);
    return engine::writeBundle(out / "bundles" / (name + engine::AssetBundle::kExtension), name, files, error);
}

using TemplateBuilder = engine::Object* (*)(engine::Scene&, const TrainLook&, AssetSink&, const std::string&);

// A built-in template goes to trains/NAME.prefab.json beside its meshes; a downloadable one is packed with
// its meshes and material into bundles/NAME.assetBundles.
bool writeTemplate(const TrainLook& look, const char* kind, TemplateBuilder build, const SoundClips& sounds,
                   const fs::path& out, std::string& error) {
    // Each template gets a fresh holder and sink, so its prefab and files contain nothing of
    // another train.
    engine::Prefab prefab;
    AssetSink sink;
    std::string name = templateName(kind, look);
    if (look.bundle.empty()) {
        // The sounds are added to the root the builder returns, and before sceneText below, or the
        // prefab would be saved without them. Slot 3 of the locomotives uses the prefix
        // "trains/locomotive-3".
        addTrainSounds(*build(prefab.holder(), look, sink, "trains/" + name), look.kind, sounds);
        if (!sink.write(out.string(), error)) return false;
        return writeText(out / "trains" / (name + ".prefab.json"), engine::sceneText(prefab.holder()), error);
    }
    // Inside a bundle the asset prefix is the bare name, without the "trains/" directory.
    addTrainSounds(*build(prefab.holder(), look, sink, name), look.kind, sounds);
    std::map<std::string, std::string> files = sink.files();
    leaveOutGlowMaterials(files);
    files[name + ".prefab.json"] = engine::sceneText(prefab.holder());
    std::error_code ec;
    fs::create_directories(out / "bundles", ec);
    return engine::writeBundle(out / "bundles" / (name + engine::AssetBundle::kExtension), name, files, error);
}

bool writeTrains(const Fleet& fleet, const fs::path& out, const SoundClips& sounds, std::string& error) {
    for (const TrainLook& t : fleet.locomotives)
        if (!writeTemplate(t, "locomotive", buildLocomotive, sounds, out, error)) return false;
    for (const TrainLook& t : fleet.coachSets)
        if (!writeTemplate(t, "coach-set", buildCoachSet, sounds, out, error)) return false;
    // Lets the gallery and yard builders hand over finished scenes without knowing the output
    // directory. It captures by reference, so it must not outlive this call.
    SceneWriter write = [&](engine::Scene& s, const AssetSink& sink) { return writeScene(s, sink, out, error); };
    // A failed gallery stops here: the presentation yard is not built, and the error text stays
    // that of the gallery.
    return writeTrainGalleries(fleet, write) && writePresentationYard(fleet, write);
}

// The track yard, the track system's demonstration scene (TrackYard.h).
bool writeTrackYard(const fs::path& out, std::string& error) {
    // Index -1 keeps the scene out of the build list, as with the galleries.
    engine::Scene scene(nullptr, "track-yard", -1, true);
    AssetSink sink;
    buildTrackYard(scene, sink);
    return writeScene(scene, sink, out, error);
}

}  // namespace

// Runs the steps in turn and stops at the first failure; files written by earlier steps stay on
// disk. Exceptions from loading or building end here, so the caller only has to look at the result
// and `error`.
bool writeWorld(const std::string& contentDir, const std::string& outDir, const std::string& mapFile,
                const std::string& soundManifest, std::string& error) {
    fs::path content(contentDir), out(outDir);
    try {
        SoundClips sounds;
        if (soundManifest.empty())
            std::fprintf(stderr, "railcab-scenegen: note: no sound set given (--sounds); audio sources are left without clips\n");
        else
            sounds = SoundClips::load(soundManifest);
        const Fleet fleet = loadFleet(content / "trains" / "fleet.json");
        fs::path mainLine = content / "routes" / "dezora-ve-ravedav.route";
        if (!writeDrivingScene(mainLine, "Dezora ve Ravedav", 1, out, fleet, sounds, error)) return false;
        // The picture is optional. The route is read again because writeDrivingScene keeps its
        // parsed line to itself.
        if (!mapFile.empty()) {
            LineDef line = loadRoute(mainLine);
            if (!writeMapPicture(LineGeometry(line), mapFile, error)) return false;
        }
        if (!writeTrains(fleet, out, sounds, error)) return false;
        // One route file feeds two outputs: the bundle holding the line itself, and the level
        // scene that goes with it.
        if (!writeRouteBundle(content / "routes" / "mtoa_route.route", out, sounds, error)) return false;
        if (!writeRouteScene(content / "routes" / "mtoa_route.route", out, fleet, sounds, error)) return false;
        if (!writeMenuScene(content, out, fleet, sounds, error)) return false;
        if (!writeTrackYard(out, error)) return false;
    } catch (const SourceError& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace railcab::world

#include "tools/scenegen/WorldOutput.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/SceneFile.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/RouteParser.h"

namespace railcab::world {
namespace {

namespace fs = std::filesystem;

bool writeText(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) error = "cannot write " + file.string();
    return bool(out);
}

bool writeDrivingScene(const fs::path& route, const std::string& sceneName, int buildIndex, const fs::path& out,
                       std::string& error) {
    LineDef line = loadRoute(route);
    LineGeometry geometry(line);
    engine::Scene scene(nullptr, sceneName, buildIndex, true);
    AssetSink sink;
    DrivingSceneResult result = buildDrivingScene(scene, geometry, sink, "world/" + route.stem().string());
    if (!sink.write(out.string(), error)) return false;
    std::error_code ec;
    fs::create_directories(out / "scenes", ec);
    if (!engine::writeSceneFile(scene, out / "scenes" / (sceneName + ".scene.json"), error)) return false;
    return writeText(out / "scenes" / (sceneName + ".journeys.json"), result.journeys.dump(2) + "\n", error);
}

}  // namespace

bool writeWorld(const std::string& contentDir, const std::string& outDir, std::string& error) {
    fs::path content(contentDir), out(outDir);
    try {
        if (!writeDrivingScene(content / "routes" / "dezora-ve-ravedav.route", "Dezora ve Ravedav", 1, out, error))
            return false;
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

#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/EngineSetup.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/MeshFilter.h"
#include "engine/platform/http/HttpRequest.h"
#include "engine/render/RenderAssets.h"
#include "game/content/BundleResponse.h"
#include "tools/scenegen/JourneyPlan.h"
#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/PieceLayout.h"
#include "tools/scenegen/RouteParser.h"

namespace railcab::fuzz {
namespace {

using engine::AssetDatabase;

// A property the game relies on that an accepted input broke: a finding, reported like a crash.
void require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: an accepted input broke a rule: %s\n", what.c_str());
    std::abort();
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Set up once per process: the registry of every type, a quiet log and a runtime for the holder scenes.
void setUpOnce() {
    static bool done = [] {
        engine::Log::setEcho(false);
        registerAllTypes(engine::TypeRegistry::instance());
        return true;
    }();
    (void)done;
}

// A fresh database for every input, so that nothing one input loaded changes how the next is read.
struct Assets {
    AssetDatabase database;
    Assets() {
        database.addRoot(RAILCAB_CONTENT_DIR);
        registerAssetLoaders(database);
    }
};

void checkMesh(const engine::Mesh& m, const std::string& name) {
    const std::size_t n = m.vertexCount();
    require(m.normals.size() == n && m.uvs.size() == n, name + ": vertex arrays of different lengths");
    require(m.colors.empty() || m.colors.size() == n, name + ": colours not parallel to the positions");
    require(m.indices.size() % 3 == 0, name + ": indices not three per triangle");
    for (std::uint32_t i : m.indices) require(i < n, name + ": an index past the last vertex");
    for (const engine::Vec3& p : m.positions)
        require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), name + ": a position that is not finite");
}

// Every mesh of a loaded template keeps the rules.
void checkMeshes(engine::Scene& holder, const std::string& name) {
    holder.forEachObject([&](engine::Object& o) {
        for (const auto& b : o.components())
            if (auto* filter = dynamic_cast<engine::MeshFilter*>(b.get()); filter && filter->mesh)
                checkMesh(*filter->mesh, name);
    });
}

}  // namespace

Outcome readSceneFile(std::span<const std::uint8_t> bytes, const std::string& name) {
    setUpOnce();
    Assets assets;
    engine::Prefab read, again;
    try {
        engine::readSceneText(read.holder(), text(bytes), name, assets.database);
    } catch (const engine::LoadError& e) {
        return {false, e.what()};
    }
    checkMeshes(read.holder(), name);
    // What was read must write out and read back: the scene generator and in-memory copies rely on it.
    std::string written = engine::sceneText(read.holder());
    try {
        engine::readSceneText(again.holder(), written, name + " (written again)", assets.database);
    } catch (const engine::LoadError& e) {
        require(false, std::string("a scene read from a file does not read back once written: ") + e.what());
    }
    return {true, {}};
}

Outcome readMeshFile(std::span<const std::uint8_t> bytes, const std::string& name) {
    const bool binary = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "glTF");
    std::string path = name;
    if (!endsWith(path, ".glb") && !endsWith(path, ".gltf")) path += binary ? ".glb" : ".gltf";
    std::string error;
    auto mesh = engine::loadMeshBytes({bytes.begin(), bytes.end()}, path, error);
    if (!mesh) return {false, error};
    checkMesh(*mesh, path);
    return {true, {}};
}

Outcome readBundleFile(std::span<const std::uint8_t> bytes, const std::string& name) {
    setUpOnce();
    // Bundles are opened from files, as the cache holds them: the input goes to one in a folder of this process.
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("railcab-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::filesystem::path file = folder / std::filesystem::path(name).filename();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
    std::string error;
    // The check a download passes before it is cached; the cache may be changed later, so it is opened anyway.
    engine::AssetBundle::verifyFile(file, file.stem().string(), error);
    error.clear();
    Assets assets;
    auto bundle = engine::AssetBundle::openFromFile(file, assets.database, error);
    if (!bundle) return {false, error};
    Outcome outcome{true, {}};
    for (const std::string& entry : bundle->entries()) {
        if (!endsWith(entry, ".prefab.json")) continue;
        auto prefab = bundle->loadAsset(entry, error);
        if (!prefab) {
            outcome = {false, error};
            continue;
        }
        checkMeshes(prefab->holder(), entry);
    }
    bundle->unload(true);
    return outcome;
}

Outcome readRouteFile(std::span<const std::uint8_t> bytes, const std::string& name) {
    // A line whose tracks would make more pieces than this is parsed but not laid out: its size alone is no
    // fault (the parser bounds the length), and laying it out would only slow the fuzzer down.
    constexpr double kMostPieces = 200000;
    try {
        world::LineDef line = world::parseRoute(text(bytes), name);
        world::LineGeometry geometry(line);
        const double perTrack = std::ceil(geometry.length() / line.maxPiece) + 1;
        if (perTrack * double(line.tracks.size() + line.branches.size()) <= kMostPieces) {
            for (const world::TrackDef& t : line.tracks) require(!world::trackPieces(geometry, t).empty(), name + ": a track without pieces");
            for (const world::BranchDef& b : line.branches) world::branchPieces(geometry, b);
        }
        for (const world::JourneyDef& j : line.journeys) world::driveTime(world::planJourney(geometry, j));
    } catch (const world::SourceError& e) {
        return {false, e.what()};
    }
    return {true, {}};
}

Outcome readAudioFile(std::span<const std::uint8_t> bytes, const std::string& name) {
    setUpOnce();
    const bool ogg = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS");
    std::string path = name;
    if (!endsWith(path, ".wav") && !endsWith(path, ".ogg")) path += ogg ? ".ogg" : ".wav";
    Assets assets;
    std::shared_ptr<engine::Asset> asset;
    try {
        asset = assets.database.buildAsset(path, text(bytes), typeid(engine::AudioClip), assets.database);
    } catch (const engine::LoadError& e) {
        return {false, e.what()};
    }
    // What the mixer relies on: whole frames of one or two channels at a rate it can play.
    const auto* clip = dynamic_cast<const engine::AudioClip*>(asset.get());
    require(clip != nullptr, path + ": accepted as something other than a clip");
    require(clip->channels() == 1 || clip->channels() == 2, path + ": a clip of " + std::to_string(clip->channels()) + " channels");
    require(clip->frequency() > 0 && clip->frequency() <= 384000, path + ": a rate of " + std::to_string(clip->frequency()) + " Hz");
    require(!clip->data().empty() && clip->data().size() % std::size_t(clip->channels()) == 0, path + ": no whole frames");
    return {true, {}};
}

Outcome readContentAnswer(std::span<const std::uint8_t> bytes, const std::string& name) {
    std::string error;
    std::optional<BundleResponse> answer = parseBundleResponse(text(bytes), error);
    if (!answer) return {false, name + ": " + error};
    // What the download controllers rely on: a name that can only name a file in a cache folder, an address
    // they may fetch.
    require(isPlainBundleName(answer->bundleName), name + ": a bundle name that is not plain");
    require(engine::isAllowedAddress(answer->bundleUrl, error), name + ": an address that is not allowed");
    return {true, {}};
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"scene", ".scene.json", readSceneFile},
        {"mesh", "", readMeshFile},
        {"bundle", ".assetBundles", readBundleFile},
        {"route", ".route", readRouteFile},
        {"answer", ".json", readContentAnswer},
        {"audio", "", readAudioFile},
    };
    return all;
}

}  // namespace railcab::fuzz

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTypes.h"
#include "game/registry.h"
#include "game/track/Track.h"

using Oxbrin::Track::Track;
using Json = nlohmann::json;

namespace {

const char* const kScene = "Dezora ve Ravedav";

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The built-in assets as the game sees them, read without waking anything.
class GeneratedWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::TypeRegistry& types = engine::TypeRegistry::instance();
        if (!types.find("Oxbrin.Track.Track")) {
            engine::registerPhysicsTypes(types);
            engine::registerRenderTypes(types);
            engine::registerAudioTypes(types);
            registerGameTypes(types);
        }
    }

    void SetUp() override {
        assets.addRoot(RAILCAB_ASSETS_DIR);
        assets.registerLoader(".material.json", [](const engine::AssetFile& f, std::string& e) -> std::shared_ptr<engine::Asset> {
            return engine::loadMaterialText(f.bytes, f.path, f.reader, e);
        });
        assets.registerLoader(".glb", [](const engine::AssetFile& f, std::string& e) -> std::shared_ptr<engine::Asset> {
            return engine::loadMeshBytes(bytesOf(f.bytes), f.path, e);
        });
    }

    engine::Scene& load(const std::string& name) {
        scene = std::make_unique<engine::Scene>(nullptr, name, 0, true);
        std::string error;
        EXPECT_TRUE(assets.loadScene(*scene, name, error)) << error;
        return *scene;
    }

    static Json sideFile() {
        std::ifstream in(std::string(RAILCAB_ASSETS_DIR) + "/scenes/" + kScene + ".journeys.json");
        return Json::parse(in);
    }

    static std::vector<Track*> chain(engine::Object& route) {
        std::vector<Track*> pieces;
        for (engine::Object* child : route.children())
            if (Track* t = child->getComponent<Track>()) pieces.push_back(t);
        return pieces;
    }

    engine::AssetDatabase assets;
    std::unique_ptr<engine::Scene> scene;
};

// Any object by name, active or not (the scene is read, not run).
engine::Object* findIn(engine::Object* o, const std::string& name) {
    if (o->name() == name) return o;
    for (engine::Object* c : o->children())
        if (engine::Object* hit = findIn(c, name)) return hit;
    return nullptr;
}

engine::Object* findAny(const engine::Scene& s, const std::string& name) {
    for (engine::Object* r : s.roots())
        if (engine::Object* hit = findIn(r, name)) return hit;
    return nullptr;
}

bool isDescendant(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

TEST_F(GeneratedWorld, DrivingSceneJoinsEveryChain) {
    engine::Scene& s = load(kScene);
    size_t chains = 0;
    for (const char* name : {"Track A", "Track B", "Branch Goods"}) {
        engine::Object* route = findAny(s, name);
        ASSERT_NE(route, nullptr) << name;
        std::vector<Track*> pieces = chain(*route);
        ASSERT_GT(pieces.size(), 10u) << name;
        ++chains;
        EXPECT_EQ(pieces.front()->PrevTrack() == nullptr, std::string(name) != "Branch Goods") << name;
        EXPECT_EQ(pieces.back()->NextTrack(), nullptr) << name;
        EXPECT_EQ(pieces.back()->outOfTrack, Track::EndOfLineBehavior::EndStop) << name;
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i]->NextTrack(), pieces[i + 1]) << name << " " << i;
            ASSERT_EQ(pieces[i + 1]->PrevTrack(), pieces[i]) << name << " " << i;
            ASSERT_TRUE(Track::IsAligned(pieces[i]->TrackAbsoluteEnd(), pieces[i + 1]->TrackAbsoluteStart()))
                << name << " join " << i << ": " << engine::math::toString(pieces[i]->TrackAbsoluteEnd().position)
                << " vs " << engine::math::toString(pieces[i + 1]->TrackAbsoluteStart().position);
        }
    }
    // The siding leaves track B exactly where its approach piece ends.
    Track* approach = chain(*findAny(s, "Branch Goods")).front()->PrevTrack();
    ASSERT_NE(approach, nullptr);
    EXPECT_TRUE(Track::IsAligned(approach->TrackAbsoluteEnd(), chain(*findAny(s, "Branch Goods")).front()->TrackAbsoluteStart()));
    EXPECT_EQ(chains, 3u);
}

TEST_F(GeneratedWorld, EveryJourneyStartsOnItsStartPieceFacingAlongIt) {
    engine::Scene& s = load(kScene);
    Json side = sideFile();
    ASSERT_EQ(side["journeys"].size(), 8u);
    for (const Json& j : side["journeys"]) {
        int n = j["journey"];
        engine::Object* route = findAny(s, j["routeObject"].get<std::string>());
        engine::Object* startPiece = findAny(s, j["startPiece"].get<std::string>());
        ASSERT_NE(route, nullptr) << n;
        ASSERT_NE(startPiece, nullptr) << n;
        EXPECT_TRUE(isDescendant(startPiece, route)) << n;
        Track* t = startPiece->getComponent<Track>();
        ASSERT_NE(t, nullptr) << n;
        engine::Vec3 start(j["start"][0].get<float>(), j["start"][1].get<float>(), j["start"][2].get<float>());
        auto nearest = t->NearestPointAbsolute(start);
        EXPECT_LT(glm::length(nearest.position - start), 0.5f) << "journey " << n;
        // The coach set is turned by the table's yaw; a reverse journey faces against the piece.
        engine::Vec3 facing = engine::math::euler(0, j["yaw"].get<float>(), 0) * engine::math::kForward;
        float along = glm::dot(facing, nearest.forward());
        EXPECT_GT(j["reverse"].get<bool>() ? -along : along, std::cos(glm::radians(0.5f))) << "journey " << n;
        // Stop markers in travel order, one per station, the destination last.
        ASSERT_EQ(j["stopMarkers"].size(), j["stations"].size()) << n;
        engine::Vec3 previous = start;
        float travelled = 0;
        for (const Json& marker : j["stopMarkers"]) {
            engine::Object* m = findAny(s, marker.get<std::string>());
            ASSERT_NE(m, nullptr) << marker;
            travelled += glm::length(m->position() - previous);
            previous = m->position();
        }
        // Chords between the stops, in travel order, fall a little short of the length along the curves.
        EXPECT_LE(travelled, j["length"].get<float>() + 1) << n;
        EXPECT_GT(travelled, j["length"].get<float>() * 0.95f) << n;
        EXPECT_EQ(j["stations"].back()["role"], "destination");
        EXPECT_FALSE(findAny(s, j["destinationObject"].get<std::string>())->activeSelf()) << n;
    }
}

TEST_F(GeneratedWorld, LayoutGroupsStartSwitchedOff) {
    engine::Scene& s = load(kScene);
    for (const char* name : {"_howarahToLucknow", "_LucknowTohowarah", "_DelhiToAgra", "_AgraToDelhi"}) {
        engine::Object* group = findAny(s, name);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_FALSE(group->activeSelf()) << name;
        EXPECT_FALSE(group->children().empty()) << name;
    }
    // Speed signs are named by the limit they set.
    size_t signs = 0;
    for (engine::Object* child : findAny(s, "_howarahToLucknow")->children())
        signs += child->name() == "80" || child->name() == "120";
    EXPECT_EQ(signs, 8u);
}

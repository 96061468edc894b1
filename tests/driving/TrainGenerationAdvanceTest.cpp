// The player's train as the assembler builds it: start poses, the locomotive's place and log lines, the carts
// on the route's start piece, reversed journeys, cached bundles, the coupling and the fallback to slot 1.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "tests/driving/DrivingFixture.h"
#include "tests/platform/TempFolder.h"

namespace driving_test {
namespace {

// Chooses a journey, mode, locomotive and coach set, runs the train assembler on that choice and
// inspects the train that results. Each test calls select, makes start pieces, calls assembler and
// then finds the train by its player_train tag. The coach set is the root of the train and the
// locomotive its first child, so places, carts and couplings are read from that child list. The
// captured log is the second result: info lines record the placing of locomotive 1, and a warning
// records that a selection was given up.
constexpr float kTolerance = 1e-3f;  // u

class TrainGenerationAdvanceTest : public DrivingFixture {
protected:
    // Sixteen distinct start pieces, one per route index, on one line far from every start.
    std::vector<Track*> startPieces() {
        // The order of the children matters: piece i stands for route index i, and the tests
        // compare a cart's track with pieces[routeIndex]. The pieces belong to the current scene,
        // so they have to be made again after each reset.
        std::vector<Track*> pieces;
        Track* unused = nullptr;
        Object* line = route("Start Pieces", Vec3(0, -500, 0), 0, 16 * kPieceLength, &unused);
        for (Object* child : line->children()) pieces.push_back(child->getComponent<Track>());
        return pieces;
    }

    Object* train() { return scene().findWithTag("player_train"); }

    // The texts keep the order in which they were logged, so comparing the whole vector catches a
    // missing, extra or swapped line.
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Info) out.push_back(line.text);
        return out;
    }
    int warnings() const {
        int n = 0;
        // The comparison adds 1 for a warning and 0 for any other level, so errors are not counted
        // here.
        for (const auto& line : log.lines()) n += line.level == engine::LogLevel::Warning;
        return n;
    }

    engine::LogCapture log;
};

// One row gives a selection and the train that must come out of it. The selection's values are
// journey, reverse flag, quick play mode, locomotive slot and coach set: {5, 0, 0, 1, 2} is
// journey 5 forwards with locomotive 1 and coach set 2.
struct AssemblyCase {
    const char* name;
    Selection selection;
    Vec3 start;                          // coach set root, world
    float yaw;                           // degrees
    // Added to the start's world z whatever the yaw: journey 5 puts the locomotive at -172 + 3 =
    // -169, and journey 6, turned by 180 degrees, at 16001.6 - 3 = 15998.6.
    float engineShift;                   // u along world z from the placeholder
    std::vector<std::string> logLines;   // in order
    // Index into startPieces(). It is the journey number less one for journeys 1 to 6 in the
    // table, but journey 12 expects 3, not 11.
    int routeIndex;
    // Coach set n brings n coaches in these rows, so set 3 gives 3 + 1 = 4.
    int carts;                           // locomotive + coaches
};

TEST_F(TrainGenerationAdvanceTest, BuildsTheSelectedTrainAtTheJourneysStart) {
    const AssemblyCase cases[] = {
        {"journey 5, locomotive 1, coach set 2", {5, 0, 0, 1, 2}, {-99.12f, 50.62f, -172.0f}, 0, 3, {"q0", "q0,r0"}, 4,
         3},
        {"journey 6 runs back", {6, 1, 0, 1, 1}, {-37.9f, 50.62f, 16001.6f}, 180, -3, {"q0", "q0,r1"}, 5, 2},
        {"quick play, locomotive 1", {1, 0, 1, 1, 3}, {-99.12f, 50.62f, -172.0f}, 0, 0, {"q0,r0", "q1,r0"}, 0, 4},
        {"quick play, reverse journey", {4, 1, 1, 1, 1}, {-37.9f, 50.62f, 16001.6f}, 180, -3, {"q0,r0", "q1,r1"}, 3, 2},
        {"other locomotives sit on the placeholder", {3, 0, 0, 4, 1}, {144.74f, 50.62f, 7492.27f}, 10.087f, 0, {}, 2,
         2},
        {"journey 12 uses route index 3", {12, 1, 0, 2, 1}, {-1916.3f, 0.1f, 36772.3f}, 179.9f, 0, {}, 3, 2},
    };
    for (const AssemblyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes first so that findWithTag cannot find the previous case's train, and the
        // log is cleared after it so that only lines from this case are compared.
        rt.resetScene("driving test", 1);
        log.clear();
        select(c.selection);
        std::vector<Track*> pieces = startPieces();
        TrainGenerationAdvance* a = assembler(pieces);

        Object* t = train();
        ASSERT_TRUE(t);
        EXPECT_NEAR(glm::distance(t->position(), c.start), 0, kTolerance);
        EXPECT_NEAR(engine::math::angle(t->rotation(), engine::math::euler(0, c.yaw, 0)), 0, 0.01f);
        ASSERT_EQ(t->childCount(), c.carts) << "the placeholder is gone";
        Object* loco = t->child(0);
        // myEngineIns is the locomotive standing in the scene, while _engineIns, checked in later
        // tests, is the template it was cloned from.
        EXPECT_EQ(loco, a->myEngineIns.get());
        EXPECT_TRUE(loco->compareTag("player_engine"));
        EXPECT_NEAR(glm::distance(loco->position(), c.start + Vec3(0, 0, c.engineShift)), 0, kTolerance);
        EXPECT_EQ(infoLines(), c.logLines);
        EXPECT_EQ(warnings(), 0);
        EXPECT_EQ(a->defaultCurrentTrack.get(), pieces[c.routeIndex]);
        for (Object* child : t->children()) {
            auto* cart = child->getComponent<TrackCart>();
            ASSERT_TRUE(cart) << child->name();
            EXPECT_EQ(cart->CurrentTrack(), pieces[c.routeIndex]) << child->name();
            EXPECT_EQ(cart->cartReversed, c.selection.reverse == 1) << child->name();
        }
    }
}

// Coach set 3 and the locomotive make four children. The joint must sit on child 0 and name the
// body of child 1, so a locomotive inserted at another place fails here too.
TEST_F(TrainGenerationAdvanceTest, LocomotiveComesFirstAndIsCoupledToTheFirstCoach) {
    select({1, 0, 0, 2, 3});
    assembler(startPieces());
    Object* t = train();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->childCount(), 4);
    EXPECT_EQ(t->child(0)->name(), "Locomotive 2(Clone)");
    EXPECT_EQ(t->child(1)->name(), "Coach 1");
    auto* coupling = t->child(0)->getComponent<engine::ConfigurableJoint>();
    ASSERT_TRUE(coupling);
    EXPECT_EQ(coupling->connectedBody(), t->child(1)->getComponent<engine::Rigidbody>());
    for (int i = 1; i < t->childCount(); ++i)
        EXPECT_FALSE(t->child(i)->getComponent<engine::ConfigurableJoint>()) << "only the locomotive couples";
}

// Writes `prefab` as the bundle <folder>/<name>.assetBundles holding the template `name`.
void writeCachedBundle(const std::filesystem::path& folder, const std::string& name, Prefab& prefab) {
    std::filesystem::create_directories(folder);
    std::string error;
    // The name is used three times, for the file, the bundle and the template entry inside it. A
    // failed ASSERT in this helper returns only from the helper, and the calling test goes on.
    ASSERT_TRUE(engine::writeBundle(folder / (name + ".assetBundles"), name,
                                    {{name + ".prefab.json", engine::sceneText(prefab.holder())}}, error))
        << error;
}

TEST_F(TrainGenerationAdvanceTest, SlotsSevenAndUpComeFromTheCachedBundles) {
    engine::TempFolder data;
    engine::Files::setPersistentDataPath(data.path());
    writeCachedBundle(data.path() / "AllLoco", "wdp_engine", *locomotive("wdp_engine"));
    writeCachedBundle(data.path() / "AllCoach", "humsafar_coach", *coachSet("humsafar_coach", 2));
    select({1, 0, 1, 8, 8});
    // Slot 8 says only that the train comes from a bundle; these two names say which file to open
    // in AllLoco and AllCoach. They must be set before assembler runs.
    Pref::set(Keys::SELECTED_ENGINE_NAME, "wdp_engine");
    Pref::set(Keys::SELECTED_COACH_NAME, "humsafar_coach");

    TrainGenerationAdvance* a = assembler(startPieces());
    Object* t = train();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "humsafar_coach(Clone)");
    ASSERT_EQ(t->childCount(), 3);
    EXPECT_EQ(t->child(0)->name(), "wdp_engine(Clone)");
    // The template keeps its plain name and only the copy in the train gets "(Clone)", which tells
    // the two apart.
    EXPECT_EQ(a->_engineIns->name(), "wdp_engine");
    EXPECT_EQ(warnings(), 0);
    EXPECT_TRUE(infoLines().empty()) << "only locomotive 1 logs its place";
    EXPECT_EQ(t->child(0)->getComponent<engine::ConfigurableJoint>()->connectedBody(),
              t->child(1)->getComponent<engine::Rigidbody>());

    EXPECT_TRUE(a->DownloadTrainAsset("wdp_engine", "AllLoco"));
    EXPECT_FALSE(a->DownloadTrainAsset("wdp_engine", "AllCoach")) << "each kind has its own folder";
}

// engineBundle matters only in the rows with slot 7, and reason is matched as a part of the log,
// so the rest of the wording may change.
struct FallbackCase {
    const char* name;
    Selection selection;
    const char* engineBundle;  // "SELECTED_ENGINE_NAME"
    const char* reason;        // part of the one warning line
};

TEST_F(TrainGenerationAdvanceTest, AnUnusableSelectionFallsBackToSlotOneWithOneWarning) {
    engine::TempFolder data;
    std::filesystem::create_directories(data.path() / "AllLoco");
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // case reads it. The path case points at this same file through "../AllLoco/", so it must be
    // refused for its name and not because nothing is there.
    std::ofstream(data.path() / "AllLoco" / "broken_engine.assetBundles") << "not a zip archive";
    const FallbackCase cases[] = {
        {"slot 0", {1, 0, 0, 0, 1}, "", "locomotive 0 has no template"},
        {"missing bundle", {1, 0, 1, 7, 1}, "wdm3a_engine", "locomotive 7 (\"wdm3a_engine\")"},
        {"unreadable bundle", {1, 0, 1, 7, 1}, "broken_engine", "locomotive 7 (\"broken_engine\")"},
        {"a path for a bundle name", {1, 0, 1, 7, 1}, "../AllLoco/broken_engine", "not a bundle name"},
        {"no mode", {1, 0, 2, 1, 1}, "", "\"QUICK_PLAY\" 2 selects no train"},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt.resetScene("driving test", 1);
        engine::Files::setPersistentDataPath(data.path());
        log.clear();
        select(c.selection);
        Pref::set(Keys::SELECTED_ENGINE_NAME, c.engineBundle);
        TrainGenerationAdvance* a = assembler(startPieces());
        Object* t = train();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->child(0)->name(), "Locomotive 1(Clone)");
        EXPECT_EQ(a->_engineIns, a->_allEngineList.front());
        // Exactly one: a fallback that said nothing would hide the problem, and a second line
        // would mean the same selection was reported twice.
        ASSERT_EQ(warnings(), 1);
        EXPECT_TRUE(log.contains(c.reason)) << log.lines().back().text;
    }
}

// A downloaded locomotive whose mesh claims 2^64 / 12 + 1 positions (the end of the last wraps round to
// byte 8 of its buffer): the game keeps going on the built-in train.
TEST_F(TrainGenerationAdvanceTest, ACachedBundleWithAHostileMeshFallsBackToSlotOneWithOneWarning) {
    // The bundle made here carries a MeshFilter with a .gltf mesh, unlike the other bundles in
    // these tests, so the render types and asset loaders are registered before it is loaded.
    engine::registerRenderTypes(engine::TypeRegistry::instance());
    registerAssetLoaders(assets);
    engine::TempFolder data;
    engine::Files::setPersistentDataPath(data.path());
    auto doc = nlohmann::json::parse(engine::sceneText(locomotive("hostile_engine")->holder()));
    doc["objects"][0]["components"].push_back({{"type", "MeshFilter"}, {"fields", {{"mesh", "meshes/body.gltf"}}}});
    // The count times 12 bytes is 2^64 + 8, which a 64-bit product cuts to 8, and 8 would fit the
    // 12-byte view. The reader has to refuse the count without relying on that product.
    const std::string mesh = R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "buffers": [{"byteLength": 12, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}],
        "bufferViews": [{"buffer": 0, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1537228672809129302, "type": "VEC3"}]})";
    std::filesystem::create_directories(data.path() / "AllLoco");
    const auto file = data.path() / "AllLoco" / "hostile_engine.assetBundles";
    std::string error;
    ASSERT_TRUE(engine::writeBundle(file, "hostile_engine",
                                    {{"hostile_engine.prefab.json", doc.dump()}, {"meshes/body.gltf", mesh}}, error))
        << error;
    select({1, 0, 1, 7, 1});
    Pref::set(Keys::SELECTED_ENGINE_NAME, "hostile_engine");

    TrainGenerationAdvance* a = assembler(startPieces());
    ASSERT_TRUE(train());
    EXPECT_EQ(train()->child(0)->name(), "Locomotive 1(Clone)");
    EXPECT_EQ(a->_engineIns, a->_allEngineList.front());
    ASSERT_EQ(warnings(), 1);
    // The message names the mesh as if the bundle were a folder, so a reader of the log sees both
    // the bundle and the entry at fault.
    EXPECT_TRUE(log.contains("locomotive 7 (\"hostile_engine\"): " + (file / "meshes/body.gltf").string() +
                             ": accessor 0: 1537228672809129302 elements from offset 0 do not fit buffer view 0"))
        << log.lines().front().text;
}

// Journey 30 has no row, yet a train is still built: position zero and a log line take the place
// of a start pose.
TEST_F(TrainGenerationAdvanceTest, AJourneyOutsideTheTableStartsAtTheOrigin) {
    select({30, 0, 0, 1, 1});
    TrainGenerationAdvance* a = assembler(startPieces());
    EXPECT_EQ(a->_train_pos, Vec3(0));
    EXPECT_EQ(train()->position(), Vec3(0));
    EXPECT_TRUE(log.contains("journey 30 has no start piece"));
}

}  // namespace
}  // namespace driving_test

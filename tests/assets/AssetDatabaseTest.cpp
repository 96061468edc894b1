/*
 * Checks how asset paths are cleaned, how files are found and cached, and how templates and scenes
 * are read from them. A request is first brought to its normal path, then looked up in the roots
 * in the order they were added, and given to the loader chosen by its extension. Most tests write
 * their files into a temporary root and compare the error text as well, since it is what tells a
 * content author which file to correct. Later tests follow references from scene to template to
 * template, where errors must keep the whole chain.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "tests/assets/Kinds.h"
#include "tests/platform/TempFolder.h"

namespace {

using namespace engine;

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode writes the text byte for byte, and the temporary stream closes the file before
    // the caller goes on to load it.
    std::ofstream(file, std::ios::binary) << text;
}

struct PathCase {
    const char* path;
    const char* normal;  // nullptr: refused
};

TEST(AssetPath, NormalFormAndRefusals) {
    // Empty and "." parts are dropped and backslashes become slashes, so "./a//b.png" and
    // "a\b.png" both come out as "a/b.png". Refused are paths that climb out, that are absolute in
    // either slash style or by drive letter, or that have no name left, such as "a/..".
    const PathCase cases[] = {
        {"a/b.png", "a/b.png"},        {"./a//b.png", "a/b.png"}, {"a\\b.png", "a/b.png"},
        {"../x.png", nullptr},         {"a/../../x", nullptr},    {"a/..", nullptr},
        {"/etc/passwd", nullptr},      {"\\x", nullptr},          {"C:/x.png", nullptr},
        {"", nullptr},                 {"./", nullptr},
    };
    for (const PathCase& c : cases) {
        std::string out, error;
        bool ok = AssetReader::normalise(c.path, out, error);
        // A null `normal` marks a path to be refused, so success and a given normal form must go
        // together.
        EXPECT_EQ(ok, c.normal != nullptr) << c.path;
        if (c.normal) {
            EXPECT_EQ(out, c.normal) << c.path;
        } else {
            EXPECT_FALSE(error.empty()) << c.path;
        }
    }
}

TEST(AssetPath, SiblingPaths) {
    EXPECT_EQ(AssetReader::siblingPath("meshes/car.gltf", "car.bin"), "meshes/car.bin");
    EXPECT_EQ(AssetReader::siblingPath("meshes/car.gltf", "./tex/a.png"), "meshes/tex/a.png");
    // The sibling is resolved from the folder of the first path: "meshes" is cancelled by the one
    // "..", which leaves "textures/a.png".
    EXPECT_EQ(AssetReader::siblingPath("meshes/car.gltf", "../textures/a.png"), "textures/a.png");
    EXPECT_EQ(AssetReader::siblingPath("car.gltf", "../a.png"), "../a.png");  // left for the reader to refuse
}

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerKinds(TypeRegistry::instance());
        assets.addRoot(folder.path());
        assets.registerLoader(".txt", test::loadText);
        writeFile(folder.path() / "notes/hello.txt", "hello");
    }
    // Destroyed after `assets`, because members go in reverse order of declaration.
    TempFolder folder;
    AssetDatabase assets;
};

TEST_F(AssetDatabaseTest, LoadsOnceAndCachesByPath) {
    std::string error;
    auto a = assets.load("notes/hello.txt", typeid(test::TextAsset), error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->path(), "notes/hello.txt");
    EXPECT_EQ(a->name(), "hello");
    // Another spelling of the same path must give the very same object: the cache goes by the
    // normal path, not by the text that was asked for.
    EXPECT_EQ(assets.load("./notes//hello.txt", typeid(test::TextAsset), error), a);
}

TEST_F(AssetDatabaseTest, PathsOutsideTheRootAreRefused) {
    // The file lies beside the temporary folder, not in it. Taking its name from the folder's
    // keeps tests that run at the same time from sharing it.
    writeFile(folder.path().parent_path() / (folder.path().filename().string() + "-outside.txt"), "secret");
    const std::string outside = "../" + folder.path().filename().string() + "-outside.txt";
    std::string error;
    EXPECT_FALSE(assets.load(outside, typeid(Asset), error));
    EXPECT_NE(error.find("leads out of the assets folder"), std::string::npos) << error;
    // An absolute path is refused even though this one points to a file inside the root.
    EXPECT_FALSE(assets.load((folder.path() / "notes/hello.txt").string(), typeid(Asset), error));
    EXPECT_NE(error.find("is absolute"), std::string::npos) << error;

    // A link inside the folder that points out of it is refused too.
    std::filesystem::create_symlink(folder.path().parent_path() / (folder.path().filename().string() + "-outside.txt"),
                                    folder.path() / "notes/link.txt");
    EXPECT_FALSE(assets.load("notes/link.txt", typeid(Asset), error));
    // The link's target does exist, yet the answer is the same as for a file that is not there.
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    // Being outside the temporary folder, this file is not removed along with it.
    std::filesystem::remove(folder.path().parent_path() / (folder.path().filename().string() + "-outside.txt"));
}

TEST_F(AssetDatabaseTest, MissingFilesAndUnknownKindsSayWhat) {
    std::string error;
    EXPECT_FALSE(assets.load("notes/none.txt", typeid(Asset), error));
    // The message lists the folders searched, which shows at once when a root is wrong or was not
    // added.
    EXPECT_NE(error.find("asset \"notes/none.txt\" not found (looked in: " + folder.path().string()), std::string::npos) << error;
    writeFile(folder.path() / "x.unknown", "?");
    EXPECT_FALSE(assets.load("x.unknown", typeid(Asset), error));
    EXPECT_NE(error.find("no loader"), std::string::npos) << error;
}

TEST_F(AssetDatabaseTest, LongestExtensionPicksTheLoader) {
    // Both loaders match a name ending in .material.json. This shorter one fails on purpose, so
    // choosing it would show up as a failed load.
    assets.registerLoader(".json", [](const AssetFile&, std::string& e) -> std::shared_ptr<Asset> {
        e = "plain json";
        return nullptr;
    });
    assets.registerLoader(".material.json", [](const AssetFile& f, std::string&) -> std::shared_ptr<Asset> {
        auto a = std::make_shared<test::TextAsset>();
        a->text = "material " + f.bytes;
        return a;
    });
    // The capitals in the file name also check that extensions are matched without regard to case.
    writeFile(folder.path() / "m/Red.Material.json", "{}");
    std::string error;
    auto a = std::dynamic_pointer_cast<test::TextAsset>(assets.load("m/Red.Material.json", typeid(Asset), error));
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->text, "material {}");
}

TEST_F(AssetDatabaseTest, LaterRootsFillWhatEarlierOnesLack) {
    TempFolder second;
    writeFile(second.path() / "notes/other.txt", "other");
    // This file has the same path as one in the first root but different text, so the result tells
    // which root was used.
    writeFile(second.path() / "notes/hello.txt", "shadowed");
    assets.addRoot(second.path());
    std::string error;
    auto other = std::dynamic_pointer_cast<test::TextAsset>(assets.load("notes/other.txt", typeid(Asset), error));
    auto hello = std::dynamic_pointer_cast<test::TextAsset>(assets.load("notes/hello.txt", typeid(Asset), error));
    ASSERT_TRUE(other && hello);
    EXPECT_EQ(other->text, "other");
    EXPECT_EQ(hello->text, "hello");
}

TEST_F(AssetDatabaseTest, PrefabFilesLoadIntoTheirHolder) {
    writeFile(folder.path() / "prefabs/Cab.prefab.json", R"({"format": 1, "objects": [
        {"id": "cab", "name": "Cab", "components": [{"type": "Every", "fields": {"text": "notes/hello.txt", "target": "seat"}}]},
        {"id": "seat", "name": "Seat", "parent": "cab"}]})");
    std::string error;
    auto prefab = std::dynamic_pointer_cast<Prefab>(assets.load("prefabs/Cab.prefab.json", typeid(Prefab), error));
    ASSERT_TRUE(prefab) << error;
    EXPECT_EQ(prefab->name(), "Cab");
    ASSERT_NE(prefab->root(), nullptr);
    // A template's objects live in a holder of their own, apart from the scenes that run.
    EXPECT_TRUE(prefab->holder().isTemplateHolder());
    test::Every* e = prefab->root()->getComponent<test::Every>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text->text, "hello");
    // "seat" is the id of an object in the same file and is declared after the cab that refers to
    // it, so references are settled once the objects exist.
    EXPECT_EQ(e->target.get(), prefab->root()->child(0));

    Runtime runtime;
    Object* copy = runtime.resetScene().instantiate(*prefab, {0, 1, 0}, math::identity());
    ASSERT_NE(copy, nullptr);
    // The copy's reference must lead to its own seat; one still pointing into the template would
    // tie all copies to the same object.
    EXPECT_EQ(copy->getComponent<test::Every>()->target.get(), copy->child(0));
}

TEST_F(AssetDatabaseTest, BrokenPrefabNamesItsPath) {
    writeFile(folder.path() / "prefabs/Bad.prefab.json", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"text": "notes/none.txt"}}]}]})");
    std::string error;
    EXPECT_FALSE(assets.load("prefabs/Bad.prefab.json", typeid(Prefab), error));
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the template's path.
    EXPECT_EQ(error.rfind("prefabs/Bad.prefab.json: object \"cab\", field \"Every.text\": asset \"notes/none.txt\" not found", 0), 0u)
        << error;
}

// A fault inside a template is the template file's, however deep it is used: the message names it first,
// then each place that used it.
TEST_F(AssetDatabaseTest, FaultInATemplateNamesTheTemplateThenWhereItWasUsed) {
    // The chain is yard, Cab, Wheel: the scene spawns the cab, the cab spawns the wheel, and only
    // the wheel holds a fault, a text where a whole number is expected.
    writeFile(folder.path() / "prefabs/Wheel.prefab.json",
              R"({"format": 1, "objects": [{"id": "rim", "components": [{"type": "Every", "fields": {"count": "three"}}]}]})");
    writeFile(folder.path() / "prefabs/Cab.prefab.json",
              R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"spawn": "prefabs/Wheel.prefab.json"}}]}]})");
    const std::string scene = R"({"format": 1, "objects": [{"id": "yard", "components": [{"type": "Every", "fields": {"spawn": "prefabs/Cab.prefab.json"}}]}]})";
    Runtime runtime;
    try {
        readSceneText(runtime.resetScene(), scene, "scenes/yard.scene.json", assets);
        // Reached only if nothing was thrown; without it a reader that ignored the fault would
        // pass unnoticed.
        FAIL() << "the broken template was not noticed";
    } catch (const LoadError& e) {
        // file, objectId and field describe the innermost fault, while what() adds the users from
        // the inside out.
        EXPECT_EQ(e.file, "prefabs/Wheel.prefab.json");
        EXPECT_EQ(e.objectId, "rim");
        EXPECT_EQ(e.field, "Every.count");
        EXPECT_EQ(std::string(e.what()),
                  "prefabs/Wheel.prefab.json: object \"rim\", field \"Every.count\": expected a whole number, got the text "
                  "\"three\" (used by prefabs/Cab.prefab.json: object \"cab\", field \"Every.spawn\"; in turn by "
                  "scenes/yard.scene.json: object \"yard\", field \"Every.spawn\")");
    }
    // A failed read must leave no half-built objects behind in the scene.
    EXPECT_TRUE(runtime.activeScene().roots().empty());

    // Loaded on its own, the template that uses it says the same.
    std::string error;
    // load() reports through its error text instead of throwing, and still has to begin with the
    // wheel's file and not the cab that was asked for.
    EXPECT_FALSE(assets.load("prefabs/Cab.prefab.json", typeid(Prefab), error));
    EXPECT_EQ(error.rfind("prefabs/Wheel.prefab.json: object \"rim\", field \"Every.count\": ", 0), 0u) << error;
}

TEST_F(AssetDatabaseTest, TemplatesReferringToEachOtherAreRefusedNotFollowedForever) {
    // A spawns B and B spawns A, so loading A asks for A again while it is still being read. That
    // has to be noticed and reported, as following the references would not end.
    writeFile(folder.path() / "prefabs/A.prefab.json",
              R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "Every", "fields": {"spawn": "prefabs/B.prefab.json"}}]}]})");
    writeFile(folder.path() / "prefabs/B.prefab.json",
              R"({"format": 1, "objects": [{"id": "b", "components": [{"type": "Every", "fields": {"spawn": "prefabs/A.prefab.json"}}]}]})");
    std::string error;
    EXPECT_FALSE(assets.load("prefabs/A.prefab.json", typeid(Prefab), error));
    EXPECT_NE(error.find("\"prefabs/A.prefab.json\" refers back to itself"), std::string::npos) << error;
    // Nothing half-made stays cached: a second try says the same.
    EXPECT_FALSE(assets.load("prefabs/A.prefab.json", typeid(Prefab), error));
    EXPECT_NE(error.find("refers back to itself"), std::string::npos) << error;
}

TEST_F(AssetDatabaseTest, BuildListFromItsFileOrTheScenesFolder) {
    writeFile(folder.path() / "scenes/b.scene.json", "{}");
    writeFile(folder.path() / "scenes/a.scene.json", "{}");
    // Without a list file the names come from the scenes folder in sorted order: b was written
    // first, yet a comes first.
    EXPECT_EQ(assets.buildList(), (std::vector<std::string>{"a", "b"}));
    // Once the file exists it decides the order, b before a, and the new answer shows that the
    // earlier one was not kept.
    writeFile(folder.path() / AssetDatabase::kBuildListFile, R"(["b", "a"])");
    EXPECT_EQ(assets.buildList(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(AssetDatabaseTest, SceneLoaderReadsScenesByName) {
    writeFile(folder.path() / "scenes/start.scene.json", R"({"format": 1, "objects": [{"id": "cab", "name": "Cab"}]})");
    writeFile(folder.path() / "scenes/broken.scene.json", R"({"format": 1, "objects": [{"id": "cab", "oops": 1}]})");
    Runtime runtime;
    runtime.setBuildList({"start", "broken"});
    // The runtime only knows scene names; this loader turns "start" into scenes/start.scene.json
    // and reads it.
    runtime.setSceneLoader(assets.sceneLoader());
    std::string error;
    ASSERT_TRUE(runtime.loadSceneNow("start", error)) << error;
    EXPECT_NE(runtime.activeScene().find("Cab"), nullptr);
    EXPECT_FALSE(runtime.loadSceneNow("broken", error));
    EXPECT_NE(error.find("broken.scene.json: object \"cab\", field \"oops\": unknown key"), std::string::npos) << error;
    EXPECT_NE(runtime.activeScene().find("Cab"), nullptr) << "the running scene stays when a load fails";
    // A scene name that climbs out of the scenes folder is refused as well.
    EXPECT_FALSE(runtime.loadSceneNow("../start", error));
}

}  // namespace

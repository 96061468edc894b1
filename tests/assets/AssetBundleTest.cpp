/*
 * Packs small asset bundles, opens them again and checks what can be loaded, what survives a
 * release and which archives are refused. The usual path is writeBundle, openFromFile, loadAsset
 * and then unload, whose argument decides whether templates already handed out stay usable. A
 * bundle is opened against an AssetDatabase, so that its templates can also refer to files from
 * the assets folder.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "tests/assets/Kinds.h"
#include "tests/platform/TempFolder.h"

namespace {

using namespace engine;

// A template whose behaviour refers to one asset packed in the bundle and one from the assets folder.
const char* kCarPrefab = R"({"format": 1, "objects": [
    {"id": "car", "name": "Car", "components": [
        {"type": "Every", "fields": {"text": "notes/inside.txt", "stop": {"name": "x", "marker": "car"},
                                     "stops": [{"name": "y", "marker": "wheel"}]}}]},
    {"id": "wheel", "parent": "car", "components": [{"type": "Every", "fields": {"text": "notes/hello.txt"}}]}]})";

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerKinds(TypeRegistry::instance());
        std::filesystem::create_directories(folder.path() / "assets/notes");
        std::ofstream(folder.path() / "assets/notes/hello.txt") << "built in";
        assets.addRoot(folder.path() / "assets");
        assets.registerLoader(".txt", test::loadText);
    }

    // notes/hello.txt is left out of the bundle on purpose: the wheel's reference to it can then
    // be met only from the assets folder.
    std::filesystem::path pack() {
        auto file = folder.path() / "bundles/Car.assetBundles";
        std::string error;
        EXPECT_TRUE(writeBundle(file, "Car", {{"Car.prefab.json", kCarPrefab}, {"notes/inside.txt", "packed"}}, error)) << error;
        return file;
    }

    // Declared before `assets`, so it is destroyed after the database that reads from it.
    TempFolder folder;
    AssetDatabase assets;
};

TEST_F(AssetBundleTest, TemplateOutlivesTheReleasedBundle) {
    std::string error;
    auto bundle = AssetBundle::openFromFile(pack(), assets, error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->name(), "Car");
    EXPECT_TRUE(bundle->contains("notes/inside.txt"));
    std::shared_ptr<Prefab> car = bundle->loadAsset("Car", error);
    ASSERT_TRUE(car) << error;
    EXPECT_EQ(car->name(), "Car");
    // The short name and the full file name lead to the same template, which is loaded once and
    // shared.
    EXPECT_EQ(bundle->loadAsset("Car.prefab.json", error), car);

    // true keeps the loaded templates alive, and the bundle object itself is then dropped too, so
    // what follows relies on `car` alone.
    bundle->unload(true);
    bundle.reset();
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "bundles/Car.assetBundles.tmp"));

    Runtime runtime;
    Object* copy = runtime.resetScene().instantiate(*car, {}, math::identity());
    ASSERT_NE(copy, nullptr);
    auto* e = copy->getComponent<test::Every>();
    EXPECT_EQ(e->text->text, "packed");
    // References written as ids must point into the new copy and not back into the template: "car"
    // is the copy itself and "wheel" its first child.
    EXPECT_EQ(e->stop.marker.get(), copy);
    EXPECT_EQ(e->stops.at(0).marker.get(), copy->child(0));
    EXPECT_EQ(copy->child(0)->getComponent<test::Every>()->text->text, "built in");
}

TEST_F(AssetBundleTest, ReleasedBundleLoadsNothingMore) {
    std::string error;
    auto bundle = AssetBundle::openFromFile(pack(), assets, error);
    ASSERT_TRUE(bundle) << error;
    auto car = bundle->loadAsset("Car", error);
    bundle->unload(false);
    // The shared pointer is still valid after unload(false), but the template behind it has no
    // objects left, so holders must check root().
    EXPECT_EQ(car->root(), nullptr) << "releasing without keeping empties the templates";
    EXPECT_FALSE(bundle->loaded());
    EXPECT_FALSE(bundle->loadAsset("Car", error));
    EXPECT_NE(error.find("has been released"), std::string::npos) << error;
}

TEST_F(AssetBundleTest, MissingTemplateIsAnError) {
    std::string error;
    auto bundle = AssetBundle::openFromFile(pack(), assets, error);
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->loadAsset("Truck", error));
    EXPECT_NE(error.find("holds no \"Truck.prefab.json\""), std::string::npos) << error;
}

TEST_F(AssetBundleTest, EntriesLeavingTheBundleAreRefused) {
    // One entry climbs out at once, one is absolute, and one enters a folder first and then climbs
    // two levels, which a check of the first characters alone would let through.
    for (const char* entry : {"../x.txt", "/abs.txt", "a/../../x.txt"}) {
        auto file = folder.path() / "evil.assetBundles";
        int code = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr);
        // libzip reads the buffer only in zip_close, so the data must live until then; static
        // storage ensures that, and the final 0 passed to zip_source_buffer tells libzip not to
        // free it.
        static const char data[] = "x";
        // The archive is built with libzip directly because writeBundle refuses such entry names.
        zip_file_add(z, entry, zip_source_buffer(z, data, 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
        std::string error;
        EXPECT_FALSE(AssetBundle::openFromFile(file, assets, error)) << entry;
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
}

TEST_F(AssetBundleTest, WriterRefusesBadInput) {
    std::string error;
    // A bundle X must contain X.prefab.json; the second call has it but adds an entry that leaves
    // the bundle. Neither may leave a file behind.
    EXPECT_FALSE(writeBundle(folder.path() / "x.assetBundles", "X", {{"other.txt", ""}}, error));
    EXPECT_NE(error.find("X.prefab.json"), std::string::npos);
    EXPECT_FALSE(writeBundle(folder.path() / "x.assetBundles", "X", {{"X.prefab.json", "{}"}, {"../y", ""}}, error));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.assetBundles"));
}

TEST_F(AssetBundleTest, NotAZipIsRefused) {
    auto file = folder.path() / "plain.assetBundles";
    std::ofstream(file) << "not a zip";
    std::string error;
    EXPECT_FALSE(AssetBundle::openFromFile(file, assets, error));
    // The message must name the file, since the caller may be opening several bundles.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_FALSE(AssetBundle::openFromFile(folder.path() / "none.assetBundles", assets, error));
}

}  // namespace

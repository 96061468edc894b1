/*
 * Checks audio components from the data side: written to JSON and read back, driven by operation
 * name, and loaded with clips that are missing or cannot be decoded. Each test first calls
 * registerAudioTypes on the shared TypeRegistry, so it can also run alone. Clips reach the reader
 * through ReadContext::assets, which is a one-clip resolver in the first test and an AssetDatabase
 * over a temporary directory in the last. The scenes use Silent output, so what is checked is
 * state and log lines, not sound.
 */
#include "engine/audio/AudioTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Serialization.h"
#include "tests/audio/AudioTestScene.h"

using engine::AudioSource;

namespace {

// Resolves a single clip by its path and hands out the same pointer each time, so a test can tell
// by comparing pointers that the reference was restored. Other paths give null and an error text.
class ClipResolver : public engine::AssetResolver {
public:
    std::shared_ptr<engine::Asset> load(const std::string& path, std::type_index, std::string& error) override {
        if (path == clip->path()) return clip;
        error = "no asset " + path;
        return nullptr;
    }
    std::shared_ptr<engine::AudioClip> clip = AudioTestScene::tone(1);
};

// Writes a source with every field away from its default, reads it back into a running scene.
TEST(AudioTypes, SourceFieldsSurviveAFileAndPlayOnAwakeStartsTheLoadedSource) {
    engine::registerAudioTypes(engine::TypeRegistry::instance());
    AudioTestScene world{engine::AudioService::Output::Silent};
    ClipResolver assets;
    // Must be set before writing and reading: the path is what links the saved reference to this
    // clip when the resolver looks it up.
    assets.clip->setPath("sounds/horn.wav");

    engine::Object* original = world.scene().createObject("horn");
    original->setActive(false);  // keeps it from playing while it is set up
    auto* s = original->addComponent<AudioSource>();
    s->clip = assets.clip;
    s->volume = 0.3f;
    s->pitch = 1.2f;
    s->loop = true;
    s->mute = true;
    s->ignoreListenerPause = true;
    s->ignoreListenerVolume = true;
    s->stereoPan = -0.5f;
    s->spatialBlend = 0.75f;
    s->minDistance = 3;
    s->maxDistance = 40;
    s->rolloff = engine::AudioRolloff::Linear;
    s->dopplerLevel = 0.5f;
    s->priority = 7;
    original->addComponent<engine::AudioListener>();
    engine::WriteContext out;
    engine::Json doc = {{"objects", engine::writeObjects(*original, out)}};
    // The object was written while inactive. Switching it on in the JSON makes the copy come up
    // active, while the original stays silent.
    doc["objects"][0]["active"] = true;
    // The enum is stored by name, so saved scenes do not depend on the order of its values. Index
    // 0 is the AudioSource because it was added before the listener.
    EXPECT_EQ(doc["objects"][0]["components"][0]["fields"]["rolloff"], "Linear");

    engine::ReadContext in;
    in.assets = &assets;
    auto roots = engine::readObjects(world.scene(), doc, in);
    ASSERT_EQ(roots.size(), 1u);
    auto* copy = roots[0]->getComponent<AudioSource>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->clip, assets.clip);
    EXPECT_FLOAT_EQ(copy->volume, 0.3f);
    EXPECT_FLOAT_EQ(copy->pitch, 1.2f);
    EXPECT_TRUE(copy->loop && copy->mute && copy->ignoreListenerPause && copy->ignoreListenerVolume);
    EXPECT_FLOAT_EQ(copy->stereoPan, -0.5f);
    EXPECT_FLOAT_EQ(copy->spatialBlend, 0.75f);
    EXPECT_FLOAT_EQ(copy->minDistance, 3);
    EXPECT_FLOAT_EQ(copy->maxDistance, 40);
    EXPECT_EQ(copy->rolloff, engine::AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(copy->dopplerLevel, 0.5f);
    EXPECT_EQ(copy->priority, 7);
    EXPECT_TRUE(roots[0]->getComponent<engine::AudioListener>());
    // Nothing has called play() on the copy; loading it into a running scene as an active object
    // is what started it.
    EXPECT_TRUE(copy->isPlaying());
}

TEST(AudioTypes, OperationsAreBoundByName) {
    engine::registerAudioTypes(engine::TypeRegistry::instance());
    AudioTestScene world{engine::AudioService::Output::Silent};
    AudioSource* s = world.source(AudioTestScene::tone(1));
    auto& registry = engine::TypeRegistry::instance();
    // The return value alone would not show that the right operation ran, so each call is followed
    // by a check of the state it should leave.
    EXPECT_TRUE(registry.call(*s, "play"));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(registry.call(*s, "pause"));
    EXPECT_TRUE(s->isPaused());
    EXPECT_TRUE(registry.call(*s, "unPause"));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(registry.call(*s, "stop"));
    EXPECT_FALSE(s->isPlaying());
}

// A missing or undecodable clip leaves its sources silent with one warning per file; the scene still loads.
TEST(AudioTypes, AClipThatCannotBeLoadedLeavesItsSourcesSilentWithOneLineNamingTheFile) {
    namespace fs = std::filesystem;
    engine::registerAudioTypes(engine::TypeRegistry::instance());
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("railcab-clips-" + std::to_string(::getpid()));
    fs::create_directories(root / "audio");
    // The .wav extension gets this file as far as the loader, so it fails in decoding, unlike the
    // missing file, which fails before that.
    ASSERT_TRUE(testsounds::writeFile((root / "audio/garbage.wav").string(), {'n', 'o', 'p', 'e', 0, 0, 0, 0}));
    ASSERT_TRUE(testsounds::writeFile((root / "audio/horn.wav").string(), testsounds::wav(testsounds::sine(440, 0.2f, 1, 22050), {})));
    engine::AssetDatabase assets;
    assets.addRoot(root);
    // Copies the file's bytes into the vector that decode takes and passes on its error text along
    // with its result.
    assets.registerLoader(".wav", [](const engine::AssetFile& f, std::string& error) -> std::shared_ptr<engine::Asset> {
        return engine::AudioClip::decode(std::vector<std::uint8_t>(f.bytes.begin(), f.bytes.end()), error);
    });
    engine::Json doc = {{"objects", engine::Json::array()}};
    // Two sources share garbage.wav, so three bad references name only two files and must give two
    // warnings.
    const std::pair<const char*, const char*> sources[] = {
        {"a", "audio/missing.wav"}, {"b", "audio/garbage.wav"}, {"c", "audio/garbage.wav"}, {"d", "audio/horn.wav"}};
    for (auto [id, clip] : sources)
        doc["objects"].push_back({{"id", id}, {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", clip}}}}}}});

    AudioTestScene world{engine::AudioService::Output::Silent};
    engine::LogCapture log;
    engine::ReadContext in;
    in.assets = &assets;
    auto roots = engine::readObjects(world.scene(), doc, in);
    // Removed before the asserts, so one that fails does not leave the directory behind. The horn
    // clip must be fully loaded by now.
    fs::remove_all(root);

    ASSERT_EQ(roots.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        auto* s = roots[std::size_t(i)]->getComponent<AudioSource>();
        EXPECT_FALSE(s->clip);
        // Playing without a clip must do nothing, and do it quietly: the log is still being
        // captured, and the count below leaves no room for a line from here.
        s->play();
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_TRUE(roots[3]->getComponent<AudioSource>()->clip);
    ASSERT_EQ(log.lines().size(), 2u);
    // The warnings come in the order in which the document names the files.
    EXPECT_NE(log.lines()[0].text.find("audio/missing.wav"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[1].text.find("audio/garbage.wav"), std::string::npos) << log.lines()[1].text;
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning);
}

}  // namespace

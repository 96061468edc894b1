// The player's quality choice: the stored preference and --quality at start, and the preference's later
// changes handed to the device's quality level that the window's renderer follows.
#include "app/QualityChoice.h"

#include <gtest/gtest.h>

#include "engine/platform/device/Device.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/render/RenderService.h"
#include "game/data/PrefKeys.h"

namespace {

constexpr int kAutomatic = engine::WindowSettings::kAutomaticQuality;

class QualityChoiceTest : public ::testing::Test {
protected:
    // The fixture's store is already built when this body runs and still alive when the
    // destructor's body clears it, so the preferences never point at a dead store between tests.
    QualityChoiceTest() { engine::Prefs::use(&store); }
    ~QualityChoiceTest() override { engine::Prefs::use(nullptr); }
    engine::PreferenceStore store;  // in memory
    engine::Runtime rt;
};

TEST_F(QualityChoiceTest, TheCommandLineWinsThenTheStoredChoiceThenTheRenderer) {
    const struct {
        std::optional<int> commandLine;
        std::optional<int> stored;
        int level;
    } cases[] = {
        {std::nullopt, std::nullopt, kAutomatic}, {std::nullopt, 0, kAutomatic}, {std::nullopt, 1, 0},
        {std::nullopt, 2, 1},  {std::nullopt, 3, 2}, {std::nullopt, 9, 2}, {std::nullopt, -2, kAutomatic},
        {1, 3, 0},             {3, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps an earlier stored choice from leaking into the cases
        // that expect nothing stored.
        engine::PreferenceStore fresh;
        engine::Prefs::use(&fresh);
        if (c.stored) Pref::set(Keys::quality, *c.stored);
        EXPECT_EQ(QualityChoice::startLevel(c.commandLine), c.level)
            << "command line " << c.commandLine.value_or(0) << ", stored " << c.stored.value_or(0);
    }
    // The last `fresh` died with the loop, so the preferences must go back to a store that
    // outlives the test body.
    engine::Prefs::use(&store);
}

TEST_F(QualityChoiceTest, AChangedPreferenceReachesTheDeviceAtTheEndOfTheFrame) {
    Pref::set(Keys::quality, 2);
    // Built after 2 is stored, so the first endFrame() has no change to report.
    QualityPreference watcher;
    engine::Device::setQualityLevel(0);  // the renderer's own start, unlike the stored value
    int told = -1;
    const int id = engine::Device::onQualityChanged([&](int level) { told = level; });
    watcher.endFrame(rt);
    EXPECT_EQ(engine::Device::qualityLevel(), 0) << "an unchanged preference leaves the level alone";
    EXPECT_EQ(told, -1);
    // The stored value goes 2, 3, 1, 2, a real change at each step, and the level is one less.
    for (const auto& [stored, level] : {std::pair{3, 2}, std::pair{1, 0}, std::pair{2, 1}}) {
        Pref::set(Keys::quality, stored);
        watcher.endFrame(rt);
        EXPECT_EQ(engine::Device::qualityLevel(), level) << "stored " << stored;
        EXPECT_EQ(told, level) << "stored " << stored;
    }
    // The listener writes to the local `told`, so it must be gone before the test returns.
    engine::Device::removeQualityListener(id);
}

}  // namespace

/*
 * Checks that the static Prefs calls go to whichever store was installed with Prefs::use, and to a
 * built-in store in memory when that is null. The installed store is state shared by the whole
 * process, so each test sets it first and the fixture resets it afterwards.
 */
#include "engine/platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() { Log::setEcho(false); }
    ~PrefsTest() override {
        // Stores local to a test body are already destroyed here, so the pointer must be dropped
        // before the next test.
        Prefs::use(nullptr);
        Log::setEcho(true);
    }
};

TEST_F(PrefsTest, WithoutAStoreUsesOneInMemory) {
    Prefs::use(nullptr);
    EXPECT_FALSE(Prefs::current().persistent());
    // The built-in store lives as long as the process, so this test does not rely on it starting empty.
    Prefs::setInt("PrefsTest.memory", Prefs::getInt("PrefsTest.memory") + 1);
    Prefs::endFrame();
    EXPECT_TRUE(Prefs::hasKey("PrefsTest.memory"));
    EXPECT_GE(Prefs::getInt("PrefsTest.memory"), 1);
}

TEST_F(PrefsTest, CallsReachTheInstalledStore) {
    // Never opened, so this test needs no folder.
    PreferenceStore store;
    Prefs::use(&store);
    EXPECT_EQ(&Prefs::current(), &store);
    Prefs::setInt("Coin", 2500);
    Prefs::setFloat("SOUND_VOLUME", 0.5f);
    Prefs::setString("CHOOSED_TIME", "DAY");
    EXPECT_EQ(store.getInt("Coin"), 2500);
    EXPECT_EQ(store.getFloat("SOUND_VOLUME"), 0.5f);
    EXPECT_EQ(store.getString("CHOOSED_TIME"), "DAY");

    store.setString("PROFILE_NAME", "driver");
    EXPECT_EQ(Prefs::getString("PROFILE_NAME"), "driver");
    EXPECT_EQ(Prefs::getInt("quality", 2), 2);

    Prefs::use(nullptr);
    // The key was written to the installed store only.
    EXPECT_FALSE(Prefs::hasKey("PROFILE_NAME"));
}

TEST_F(PrefsTest, EndFrameCommitsTheInstalledStore) {
    TempFolder temp;
    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    Prefs::use(&store);
    Prefs::setInt("TOTAL_CRASH_COUNT", 4);
    // Setting a value alone writes no row; the frame's end does.
    EXPECT_EQ(store.rowsWritten(), 0);
    Prefs::endFrame();
    EXPECT_EQ(store.rowsWritten(), 1);
}

}  // namespace
}  // namespace engine

/*
 * Checks how scenes are swapped: requested loads take effect at the end of a frame, async loads
 * report their progress, and failed loads leave the active scene in place. The fixture's loader
 * builds one object named after the scene, with a Probe labelled the same way, so lookups and
 * journal lines show which scene was built or torn down.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
class SceneLoadTest : public ::testing::Test {
protected:
    test::Journal journal;  // outlives the runtime: teardown still writes to it
    Runtime rt;
    void SetUp() override {
        // The position in this list is the build index: menu is 0 and level is 1.
        rt.setBuildList({"menu", "level"});
        rt.setSceneLoader([this](Scene& s, const std::string& name, std::string& error) {
            if (name == "broken") {
                // The text set here has to reach the log when the load fails.
                error = "broken on purpose";
                return false;
            }
            auto* p = s.createObject(name + "-object")->addComponent<test::Probe>();
            p->journal = &journal;
            p->label = name;
            return true;
        });
    }
};
}  // namespace

TEST_F(SceneLoadTest, SynchronousLoadTakesEffectAtTheEndOfTheFrame) {
    rt.loadScene(0);
    EXPECT_EQ(rt.activeScene().name(), "Untitled");
    rt.frame(0.02f);
    EXPECT_EQ(rt.activeScene().name(), "menu");
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
    EXPECT_NE(rt.activeScene().find("menu-object"), nullptr);
    rt.loadScene("level");
    rt.frame(0.02f);
    // A load by name also sets the build index, taken from the list.
    EXPECT_EQ(rt.activeScene().buildIndex(), 1);
    EXPECT_EQ(journal.count("menu.destroy"), 1);
    EXPECT_EQ(rt.activeScene().find("menu-object"), nullptr);
}

TEST_F(SceneLoadTest, SurvivingObjectsAreKept) {
    rt.loadScene("menu");
    rt.frame(0.02f);
    Object* keep = rt.activeScene().createObject("keeper");
    Object* child = rt.activeScene().createObject("keeper-child", keep);
    auto* p = child->addComponent<test::Probe>();
    p->journal = &journal;
    p->label = "keeper";
    Ref<Object> keepRef = keep;
    rt.dontDestroyOnLoad(*child);  // moves the whole root
    rt.loadScene("level");
    // The first frame swaps the scenes at its end; the second runs the keeper beside the new one.
    rt.frame(0.02f);
    rt.frame(0.02f);
    ASSERT_TRUE(keepRef);
    EXPECT_EQ(&keep->scene(), &rt.persistentScene());
    EXPECT_EQ(journal.count("keeper.destroy"), 0);
    EXPECT_GE(journal.count("keeper.update"), 2);  // still runs after the load
}

TEST_F(SceneLoadTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    auto op = rt.loadSceneAsync(1);
    // Set before any frame runs, so that the load cannot activate first.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0);
    rt.frame(0.02f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->done);
    rt.frame(0.02f);
    EXPECT_EQ(rt.activeScene().name(), "Untitled");
    op->allowSceneActivation = true;
    rt.frame(0.02f);
    EXPECT_TRUE(op->done);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(rt.activeScene().name(), "level");
}

TEST_F(SceneLoadTest, FailedAndUnknownLoadsLeaveTheSceneAndSaySo) {
    LogCapture log;
    Log::setEcho(false);
    // The list has two entries, so index 7 is out of range.
    rt.loadScene(7);
    // This name is not in the build list, yet it reaches the loader, whose error is logged.
    auto op = rt.loadSceneAsync("broken");
    rt.frame(0.02f);
    Log::setEcho(true);
    EXPECT_EQ(rt.activeScene().name(), "Untitled");
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(log.contains("build index 7"));
    EXPECT_TRUE(log.contains("broken on purpose"));
}

TEST_F(SceneLoadTest, TimeSinceLevelLoadRestartsAtEachLoad) {
    for (int i = 0; i < 10; ++i) rt.frame(0.1f);
    rt.loadScene("menu");
    rt.frame(0.1f);
    // The load comes at the end of this frame, so its 0.1 s belongs to the old scene.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0, 1e-6);
    rt.frame(0.1f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1, 1e-6);
    // time() runs on across loads: 12 frames of 0.1 s.
    EXPECT_NEAR(Time::time(), 1.2, 1e-5);
}

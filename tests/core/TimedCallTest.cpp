/*
 * Checks delayed and repeating calls that are made by operation name. The fixture registers Ticker
 * with its operations, attaches one to an object and drives frames of 0.1 s. A call follows the
 * scaled clock and runs in the first frame that reaches its due time.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"

using namespace engine;

namespace {
// Writes into the fixture's lists, which outlive it (one test destroys it).
class Ticker : public Behaviour {
public:
    std::vector<long>* ticks = nullptr;
    int* other = nullptr;
    void Tick() { ticks->push_back(Time::frameCount()); }
    void Other() { ++*other; }
};

class TimedCallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The registry is a single shared instance, so the type is added only if it is not there
        // yet.
        if (!TypeRegistry::instance().find("test.Ticker"))
            TypeRegistry::instance().type<Ticker>("test.Ticker").op("Tick", &Ticker::Tick).op("Other", &Ticker::Other);
    }
    std::vector<long> ticks;  // frames in which Tick ran
    int other = 0;            // calls of Other
    Runtime rt;
    Scene& scene = rt.resetScene();
    Object* object = scene.createObject("t");
    // makeTicker() uses object, ticks and other, so all three must be declared above this line.
    Ticker* t = makeTicker();
    Ticker* makeTicker() {
        auto* ticker = object->addComponent<Ticker>();
        ticker->ticks = &ticks;
        ticker->other = &other;
        return ticker;
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};
}  // namespace

TEST_F(TimedCallTest, OnceAfterTheDelay) {
    t->invoke("Tick", 0.25f);
    EXPECT_TRUE(t->isInvoking("Tick"));
    frames(2);
    EXPECT_TRUE(ticks.empty());
    frames(1);
    // Frame 2 ends at 0.2 s and frame 3 at 0.3 s, so 0.25 s is first reached in frame 3.
    EXPECT_EQ(ticks, (std::vector<long>{3}));
    EXPECT_FALSE(t->isInvoking("Tick"));
    frames(5);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimedCallTest, RepeatingUntilCancelled) {
    // The first number is the delay before the first call, the second the time between calls.
    t->invokeRepeating("Tick", 0.1f, 0.2f);
    frames(5);  // due at 0.1, 0.3, 0.5
    EXPECT_EQ(ticks, (std::vector<long>{1, 3, 5}));
    t->cancelInvoke("Tick");
    frames(5);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimedCallTest, CancelOneNameLeavesTheOthers) {
    t->invoke("Tick", 0.1f);
    t->invoke("Other", 0.1f);
    t->cancelInvoke("Tick");
    frames(2);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(other, 1);
    t->invoke("Tick", 0.1f);
    t->invoke("Other", 0.1f);
    // Without a name it drops both pending calls, so the counts below stay as they were.
    t->cancelInvoke();
    frames(2);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(other, 1);
}

TEST_F(TimedCallTest, TimeScaleZeroHoldsThemBack) {
    t->invoke("Tick", 0.1f);
    Time::setTimeScale(0);
    frames(10);
    EXPECT_TRUE(ticks.empty());
    Time::setTimeScale(1);
    // The delay is kept through the pause, and this one frame completes it.
    frames(1);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimedCallTest, RunOnWhileDisabledOrInactiveButNotAfterDestroy) {
    t->invoke("Tick", 0.1f);
    t->setEnabled(false);
    frames(1);
    EXPECT_EQ(ticks.size(), 1u);
    t->invoke("Tick", 0.1f);
    object->setActive(false);
    frames(1);
    EXPECT_EQ(ticks.size(), 2u);
    object->setActive(true);
    t->invoke("Tick", 0.1f);
    // The call is still pending when its object goes. From here on t is stale, so only the
    // fixture's own list is read.
    scene.destroyImmediate(object);
    frames(3);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(TimedCallTest, UnknownOperationWarnsAndSchedulesNothing) {
    LogCapture log;
    Log::setEcho(false);
    t->invoke("Nope", 0.1f);
    Log::setEcho(true);
    EXPECT_FALSE(t->isInvoking("Nope"));
    EXPECT_TRUE(log.contains("Nope"));
}

/*
 * Checks when routines started on a behaviour resume, stop and end. Each Waiter routine notes the
 * frame number after an await, and the fixture drives frames of a chosen length, 0.1 s by default,
 * so the expected frame can be worked out. Every test has a new Runtime, and its first frame is
 * number 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Records the frame and clock at each resumption of a routine of the chosen kind.
class Waiter : public Behaviour {
public:
    std::vector<long> resumedAtFrame;
    bool finished = false;
    bool flag = false;

    Routine waitScaled(float s) {
        co_await seconds(s);
        resumedAtFrame.push_back(Time::frameCount());
        finished = true;
    }
    Routine waitReal(float s) {
        co_await realSeconds(s);
        resumedAtFrame.push_back(Time::frameCount());
        finished = true;
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            resumedAtFrame.push_back(Time::frameCount());
        }
        finished = true;
    }
    Routine untilFlag() {
        // The lambda reads the flag through this at each check, so a change made from outside is
        // seen at the next one.
        co_await until([this] { return flag; });
        resumedAtFrame.push_back(Time::frameCount());
        finished = true;
    }
    Routine steps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFixedStep();
            resumedAtFrame.push_back(Time::frameCount());
        }
        finished = true;
    }
    Routine endOfThisFrame() {
        co_await endOfFrame();
        resumedAtFrame.push_back(Time::frameCount());
        finished = true;
    }
    Routine throws() {
        // Waits first, so that the exception arises inside a frame and not within startRoutine().
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Runtime rt;
    // Each member here is built from the ones above it, so their order matters.
    Scene& scene = rt.resetScene();
    Object* object = scene.createObject("w");
    Waiter* w = object->addComponent<Waiter>();
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};
}  // namespace

TEST_F(RoutineTest, RunsToFirstAwaitAtOnceThenOncePerFrame) {
    RoutineHandle h = w->startRoutine(w->everyFrame(3));
    EXPECT_TRUE(h.running());
    EXPECT_TRUE(w->resumedAtFrame.empty());
    frames(3);
    // The third resumption also leaves the loop, so the routine ends in frame 3 without needing a
    // fourth.
    EXPECT_EQ(w->resumedAtFrame, (std::vector<long>{1, 2, 3}));
    EXPECT_TRUE(w->finished);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndStopsAtZero) {
    w->startRoutine(w->waitScaled(0.25f));
    frames(2);
    // Only 0.2 s of the 0.25 s have passed.
    EXPECT_FALSE(w->finished);
    Time::setTimeScale(0);
    frames(20);
    EXPECT_FALSE(w->finished);
    Time::setTimeScale(1);
    frames(1);
    EXPECT_TRUE(w->finished);
    // 2 + 20 + 1 frames: the paused ones are counted as frames but add no scaled time, and the
    // last brings the clock to 0.3 s.
    EXPECT_EQ(w->resumedAtFrame.front(), 23);
}

TEST_F(RoutineTest, RealWaitIgnoresTimeScale) {
    Time::setTimeScale(0);
    w->startRoutine(w->waitReal(0.25f));
    // Real time advances by the frame time passed in, here to 0.2 s, and the third frame takes it
    // past 0.25 s.
    frames(2);
    EXPECT_FALSE(w->finished);
    frames(1);
    EXPECT_TRUE(w->finished);
}

TEST_F(RoutineTest, UntilIsCheckedEachFrame) {
    w->startRoutine(w->untilFlag());
    frames(5);
    EXPECT_FALSE(w->finished);
    w->flag = true;
    frames(1);
    EXPECT_EQ(w->resumedAtFrame, (std::vector<long>{6}));
}

TEST_F(RoutineTest, FixedStepWaitsResumeOncePerStepAndNotWhilePaused) {
    w->startRoutine(w->steps(3));
    frames(1, 0.04f);  // two steps
    // The two steps fall in one frame, so the routine resumes twice in it.
    EXPECT_EQ(w->resumedAtFrame.size(), 2u);
    Time::setTimeScale(0);
    frames(3, 0.04f);
    EXPECT_EQ(w->resumedAtFrame.size(), 2u);
    Time::setTimeScale(1);
    frames(1, 0.02f);
    EXPECT_TRUE(w->finished);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    struct Starter : Behaviour {
        Waiter* w = nullptr;
        bool done = false;
        void update() override {
            if (done) return;
            // Started from inside update(), the routine still has the end of the same frame ahead
            // of it. The flag keeps this to one start.
            done = true;
            w->startRoutine(w->endOfThisFrame());
        }
    };
    auto* s = scene.createObject("s")->addComponent<Starter>();
    s->w = w;
    frames(1);
    EXPECT_EQ(w->resumedAtFrame, (std::vector<long>{1}));
}

TEST_F(RoutineTest, StopOneAndStopAll) {
    RoutineHandle a = w->startRoutine(w->everyFrame(10));
    RoutineHandle b = w->startRoutine(w->everyFrame(10));
    frames(1);
    w->stopRoutine(a);
    // The handle reports the stop at once, before another frame runs.
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    frames(1);
    EXPECT_EQ(w->resumedAtFrame.size(), 3u);  // both in frame 1, only b in frame 2
    w->stopAllRoutines();
    frames(2);
    EXPECT_EQ(w->resumedAtFrame.size(), 3u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesDisablingDoesNot) {
    w->startRoutine(w->everyFrame(10));
    w->setEnabled(false);
    frames(2);
    EXPECT_EQ(w->resumedAtFrame.size(), 2u);
    object->setActive(false);
    frames(2);
    object->setActive(true);
    frames(2);
    // Activating the object again does not revive a routine that its deactivation ended.
    EXPECT_EQ(w->resumedAtFrame.size(), 2u);
    // An inactive object cannot start routines.
    object->setActive(false);
    EXPECT_FALSE(w->startRoutine(w->everyFrame(1)).running());
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
    RoutineHandle h = w->startRoutine(w->everyFrame(10));
    // destroy() is deferred, so the object goes at the end of the first frame below. The handle
    // can still be asked afterwards.
    scene.destroy(object);
    frames(3);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, AThrowingRoutineEndsWithALogLine) {
    LogCapture log;
    Log::setEcho(false);
    RoutineHandle h = w->startRoutine(w->throws());
    // The first frame resumes the routine into its throw, yet frame() returns normally and the
    // second one runs as usual.
    frames(2);
    Log::setEcho(true);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.contains("boom"));
}

/*
 * Pins the order in which the runtime calls behaviour hooks, from waking through physics steps and
 * per-frame calls to teardown. Probes write "label.hook" lines into a Journal, and the tests
 * compare whole sequences, counts or the positions of single lines. Scenes come either from a
 * loader, whose objects wake once it has returned, or from resetScene(), which gives a scene that
 * is already running. Time is driven by hand through frame(), so the number of physics steps can
 * be worked out beforehand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Probe.h"
#include "engine/core/Runtime.h"

using namespace engine;
using test::Journal;
using test::Probe;

namespace {
// The journal is set only after addComponent(), so hooks that run inside that call are not
// recorded. To log awake, the object must be inactive or its scene not yet running.
Probe* addProbe(Object* o, Journal& j, const std::string& label) {
    auto* p = o->addComponent<Probe>();
    p->journal = &j;
    p->label = label;
    return p;
}

// Counts physics steps and per-frame calls.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    int frames = 0;
    void fixedUpdate() override { ++steps; }
    void update() override { ++frames; }
};

// Awakes a behaviour on a second object in awake(): it must wake at once and start with the rest.
class Spawner : public Behaviour {
public:
    Journal* journal = nullptr;
    void awake() override {
        Object* o = scene().createObject("spawned");
        auto* p = o->addComponent<Probe>();
        // awoken() is read straight after addComponent(), so this line tells whether waking
        // happened inside that call.
        journal->add(p->awoken() ? "spawned.awake" : "spawned.asleep");  // its own awake() ran unlogged
        p->journal = journal;
        p->label = "spawned";
    }
};
}  // namespace

TEST(Lifecycle, LoadedSceneWakesAllBeforeAnyStartAndStartsBeforeFirstStep) {
    Journal j;  // outlives the runtime: teardown still writes to it
    Runtime rt;
    // Build a scene that is not running yet, as a loader does, then start it.
    std::string error;
    rt.setSceneLoader([&](Scene& s, const std::string&, std::string&) {
        Object* a = s.createObject("a");
        Object* b = s.createObject("b", a);
        addProbe(a, j, "a");
        addProbe(b, j, "b");
        return true;
    });
    ASSERT_TRUE(rt.loadSceneNow("test", error)) << error;
    // Awake and enable run as a pair for each object, parent before child, and no start is logged
    // until a frame runs.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    j.lines.clear();
    // 0.02 s is one physics step, so each hook is expected once. Every phase goes through both
    // objects before the next phase begins.
    rt.frame(0.02f);
    std::vector<std::string> expected{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update",
                                      "a.late", "b.late"};
    EXPECT_EQ(j.lines, expected);
}

TEST(Lifecycle, PhysicsStepsPerFrameFollowScaledTime) {
    // Physics gets the frame time, capped and scaled, in whole steps of 0.02 s. The capped row
    // holds 0.3333 / 0.02 = 16.67 steps, of which 16 run.
    struct Case {
        float frameTime;
        float timeScale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {0.02f, 1, 10, 10},    // one step a frame
        {1 / 60.f, 1, 60, 50}, // 1 s of frames at 60 Hz holds 50 steps of 0.02 s
        {0.05f, 1, 4, 10},     // 2.5 steps a frame, the remainder carried over
        {0.02f, 0.5f, 10, 5},  // half speed
        {0.02f, 0, 10, 0},     // paused: no physics
        {0.02f, 2, 10, 20},
        {1.0f, 1, 1, 16},      // a long frame is capped at the maximum frame time (0.3333 s)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frameTime << " scale " << c.timeScale);
        Runtime rt;
        Scene& s = rt.resetScene();
        auto* counter = s.createObject("c")->addComponent<StepCounter>();
        // Time is global rather than a member of rt, so each row sets its own scale before its
        // first frame.
        Time::setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) rt.frame(c.frameTime);
        EXPECT_EQ(counter->steps, c.expectedSteps);
        // update() runs once a frame whatever the scale, even at 0 where no step runs.
        EXPECT_EQ(counter->frames, c.frames);
    }
}

TEST(Lifecycle, DeltaTimeIsTheFixedStepInsidePhysicsStepsWhichThePhysicsClockCounts) {
    struct Reader : Behaviour {
        // -1 marks a hook that has not run, as neither expected delta is negative.
        float inStep = -1, inFrame = -1;
        std::vector<double> stepClock;
        void fixedUpdate() override {
            inStep = Time::deltaTime();
            stepClock.push_back(Time::fixedTime());
        }
        void update() override { inFrame = Time::deltaTime(); }
    };
    Runtime rt;
    auto* r = rt.resetScene().createObject("r")->addComponent<Reader>();
    rt.frame(0.05f);
    EXPECT_FLOAT_EQ(r->inStep, 0.02f);
    EXPECT_FLOAT_EQ(r->inFrame, 0.05f);
    // Two steps in 0.05 s; each sees the time it ends at, and the clock keeps the last one between steps.
    ASSERT_EQ(r->stepClock.size(), 2u);
    EXPECT_NEAR(r->stepClock[0], 0.02, 1e-9);
    EXPECT_NEAR(r->stepClock[1], 0.04, 1e-9);
    // The physics clock trails the frame clock by the 0.01 s that is too short for a third step.
    EXPECT_NEAR(Time::fixedTime(), 0.04, 1e-9);
    EXPECT_NEAR(Time::time(), 0.05, 1e-6);
}

TEST(Lifecycle, CreatedDuringAwakeWakesAtOnceAndStartsWithTheRest) {
    Journal j;  // outlives the runtime: teardown still writes to it
    Runtime rt;
    std::string error;
    rt.setSceneLoader([&](Scene& s, const std::string&, std::string&) {
        auto* sp = s.createObject("spawner")->addComponent<Spawner>();
        sp->journal = &j;
        addProbe(s.createObject("later"), j, "later");
        return true;
    });
    ASSERT_TRUE(rt.loadSceneNow("test", error));
    // Spawner logs nothing for itself, so index 0 shows that the spawned object woke inside the
    // spawner's awake(), ahead of "later".
    EXPECT_EQ(j.first("spawned.awake"), 0);
    EXPECT_LT(j.first("spawned.awake"), j.first("later.awake"));
    rt.frame(0.02f);
    EXPECT_LT(j.first("later.start"), j.first("later.fixed"));
    EXPECT_LT(j.first("spawned.start"), j.first("spawned.fixed"));
}

TEST(Lifecycle, DisabledBehaviourWakesButStartsOnlyWhenEnabled) {
    Journal j;
    Runtime rt;
    Scene& s = rt.resetScene();
    Object* o = s.createObject("o");
    // Inactive before the probe is added, so awake waits for setActive(true) and the journal is in
    // place to record it.
    o->setActive(false);
    Probe* p = addProbe(o, j, "p");
    p->setEnabled(false);
    EXPECT_TRUE(j.lines.empty());  // inactive object: nothing yet
    o->setActive(true);
    // Awake needs only an active object. Enable also needs the behaviour itself to be enabled, so
    // it is absent here.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p.awake"}));
    rt.frame(0.02f);
    EXPECT_EQ(j.count("p.start"), 0);
    EXPECT_EQ(j.count("p.update"), 0);
    p->setEnabled(true);
    rt.frame(0.02f);
    EXPECT_EQ(j.count("p.enable"), 1);
    EXPECT_EQ(j.count("p.start"), 1);
    EXPECT_EQ(j.count("p.update"), 1);
}

TEST(Lifecycle, DeactivateAndDestroyHooks) {
    Journal j;
    Runtime rt;
    Scene& s = rt.resetScene();
    Object* parent = s.createObject("parent");
    Object* child = s.createObject("child", parent);
    addProbe(parent, j, "parent");
    addProbe(child, j, "child");
    rt.frame(0.02f);
    // Drops the wake, start and frame lines so that the next check sees only what setActive()
    // causes.
    j.lines.clear();
    parent->setActive(false);
    // No frame has run since the call, so the hooks ran inside setActive(), reaching the child
    // through its parent.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"parent.disable", "child.disable"}));
    j.lines.clear();
    parent->setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"parent.enable", "child.enable"}));
    j.lines.clear();
    s.destroy(parent);
    // The request alone runs no hooks; teardown waits for the end of the next frame.
    EXPECT_TRUE(j.lines.empty());
    rt.frame(0.02f);
    // Still updated in the frame it was destroyed in, then torn down children first.
    EXPECT_EQ(j.count("parent.update"), 1);
    EXPECT_LT(j.first("child.destroy"), j.first("parent.destroy"));
    EXPECT_LT(j.first("parent.disable"), j.first("parent.destroy"));
}

TEST(Lifecycle, DestroyImmediateDuringAPhaseSkipsTheRestSafely) {
    struct Killer : Behaviour {
        Object* victim = nullptr;
        void update() override {
            // The victim comes after the killer in hierarchy order, so it is gone before its turn
            // in this same phase.
            if (victim) scene().destroyImmediate(victim);
            // Cleared so that the second frame does not pass on a pointer to a dead object.
            victim = nullptr;
        }
    };
    Journal j;
    Runtime rt;
    Scene& s = rt.resetScene();
    auto* k = s.createObject("killer")->addComponent<Killer>();
    Object* victim = s.createObject("victim");
    addProbe(victim, j, "v");
    k->victim = victim;
    rt.frame(0.02f);
    EXPECT_EQ(j.count("v.update"), 0);
    EXPECT_EQ(j.count("v.destroy"), 1);
    rt.frame(0.02f);
}

TEST(Lifecycle, PerFrameHooksAreOptIn) {
    Journal j;
    Runtime rt;
    Scene& s = rt.resetScene();
    Probe* quiet = addProbe(s.createObject("q"), j, "q");
    // With perStep off the overrides call the base hooks, which ends the subscription to each of
    // them. The frames below give every hook the chance to do so.
    quiet->perStep = false;
    for (int i = 0; i < 3; ++i) rt.frame(0.02f);
    EXPECT_FALSE(quiet->subscribed(Behaviour::kUpdate));
    EXPECT_FALSE(quiet->subscribed(Behaviour::kFixedUpdate));
    EXPECT_FALSE(quiet->subscribed(Behaviour::kLateUpdate));
    EXPECT_EQ(j.count("q.start"), 1);
}

TEST(Lifecycle, CallOrderFollowsHierarchyOrderAfterReordering) {
    Journal j;
    Runtime rt;
    Scene& s = rt.resetScene();
    Object* a = s.createObject("a");
    Object* b = s.createObject("b");
    addProbe(a, j, "a");
    addProbe(b, j, "b");
    rt.frame(0.02f);
    // Moved after a frame has already run, so an order settled in that frame has to be renewed.
    b->setAsFirstSibling();
    j.lines.clear();
    rt.frame(0.02f);
    EXPECT_LT(j.first("b.update"), j.first("a.update"));
    EXPECT_LT(j.first("b.fixed"), j.first("a.fixed"));
}

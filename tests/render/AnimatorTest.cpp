/*
 * Plays a small controller, written as JSON text, on a probe object and checks the alpha,
 * transform, activation and event calls it produces. The text names components, fields and
 * operations by string, so the probe type is registered before the controller is loaded. Most
 * tests step the animator by hand with exact times, while one goes through the runtime's frame
 * clock to cover pausing. The last test needs no scene: it feeds faulty documents to the loader
 * and checks the reason given.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

// Stands in for a UI image whose colour alpha a fade animates.
struct FadeProbe : Behaviour {
    // Alpha starts at 0 and the other channels at 1, so a track that wrote the whole colour would
    // show in red.
    Color color{1, 1, 1, 0};
    int done = 0;
    void Done() { ++done; }
};

// The first three states form a fade that bgFade starts and ends, and Jump can be entered from any
// state. FadeIn lasts 0.5 s, up to its last key. Its exit time of 1 is a share of that length and
// not seconds, so it leaves at 0.5 s, the same moment its event is due.
const char* const kController = R"({
  "parameters": [
    {"name": "bgFade", "type": "bool"},
    {"name": "hit", "type": "trigger"},
    {"name": "pose", "type": "int", "default": 2}
  ],
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "tracks": [{"component": "FadeProbe", "field": "color", "channel": "a", "keys": [[0, 0]]}]},
    {"name": "FadeIn",
     "tracks": [{"component": "FadeProbe", "field": "color", "channel": "a", "keys": [[0, 0], [0.5, 1]]}],
     "events": [{"time": 0.5, "component": "FadeProbe", "operation": "Done"}]},
    {"name": "Shown", "tracks": [{"component": "FadeProbe", "field": "color", "channel": "a", "keys": [[0, 1]]}]},
    {"name": "Jump", "length": 1, "tracks": [
      {"path": "Child/Grandchild", "property": "localPosition", "channel": "y", "keys": [[0, 0], [1, 2]]},
      {"path": "Child", "property": "active", "keys": [[0, true], [0.5, false]]}]}
  ],
  "transitions": [
    {"from": "Hidden", "to": "FadeIn", "conditions": [{"parameter": "bgFade", "mode": "if"}]},
    {"from": "FadeIn", "to": "Shown", "exitTime": 1},
    {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "bgFade", "mode": "ifNot"}]},
    {"from": "any", "to": "Jump", "conditions": [{"parameter": "hit", "mode": "if"}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        TypeRegistry::instance().type<FadeProbe>("FadeProbe").field("color", &FadeProbe::color).op("Done", &FadeProbe::Done);
        scene = &rt.resetScene();
        Object* o = scene->createObject("bgFade");
        probe = o->addComponent<FadeProbe>();
        // The names and nesting have to match the paths in the Jump state, which start below the
        // animator's own object: "Child/Grandchild".
        child = scene->createObject("Child", o);
        grandchild = scene->createObject("Grandchild", child);
        animator = o->addComponent<Animator>();
        std::string error;
        animator->controller = loadAnimatorControllerText(kController, "fade.animator.json", error);
        // Asserted, so that a controller that fails to load stops the test here with the loader's
        // reason.
        ASSERT_TRUE(animator->controller) << error;
    }
    Runtime rt;
    Scene* scene = nullptr;
    FadeProbe* probe = nullptr;
    Object* child = nullptr;
    Object* grandchild = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolParameterStartsAFadeThatRisesOverTime) {
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Hidden");
    EXPECT_EQ(probe->color.a, 0);
    animator->advance(0.1f);
    EXPECT_EQ(probe->color.a, 0) << "nothing moves before the parameter is set";

    animator->setBool("bgFade", true);
    // The step that takes the transition leaves the new clip at its start. The four steps after it
    // therefore reach 0.4 s of 0.5, an alpha of 0.8.
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "FadeIn");
    float last = probe->color.a;
    for (int i = 0; i < 4; ++i) {
        animator->advance(0.1f);
        EXPECT_GT(probe->color.a, last);
        last = probe->color.a;
    }
    EXPECT_NEAR(probe->color.a, 0.8f, 1e-4f);
    EXPECT_EQ(probe->color.r, 1) << "only the alpha channel is animated";
    EXPECT_EQ(probe->done, 0);
    // This step reaches 0.5 s, where the last key, the event and the exit fall together: alpha
    // must arrive at 1 and the event must fire before the state is left.
    animator->advance(0.1f);
    EXPECT_EQ(probe->color.a, 1);
    EXPECT_EQ(probe->done, 1) << "the event at the end of the clip fires once";
    EXPECT_EQ(animator->currentState(), "Shown") << "the clip's exit time leads on";
    animator->advance(0.1f);
    EXPECT_EQ(probe->done, 1);

    animator->setBool("bgFade", false);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Hidden");
    EXPECT_EQ(probe->color.a, 0);
}

TEST_F(AnimatorTest, TriggerIsConsumedAndDrivesTransformAndActivation) {
    // A step of no length, to settle in the default state before the trigger is set.
    animator->advance(0);
    animator->setTrigger("hit");
    EXPECT_TRUE(animator->getBool("hit"));
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Jump");
    EXPECT_FALSE(animator->getBool("hit")) << "taking the transition uses up the trigger";
    // The clip is at 0.25 s: y runs from 0 to 2 in one second, so it stands at 0.5, and the child
    // is active until the key at 0.5 s.
    animator->advance(0.25f);
    EXPECT_NEAR(grandchild->localPosition().y, 0.5f, 1e-4f);
    EXPECT_TRUE(child->activeSelf());
    // Now at 0.75 s the child has been switched off, yet the track on the grandchild below it
    // still moves.
    animator->advance(0.5f);
    EXPECT_NEAR(grandchild->localPosition().y, 1.5f, 1e-4f);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(animator->currentState(), "Jump") << "an any-state transition does not restart its own destination";
}

TEST_F(AnimatorTest, ParametersHaveDefaultsAndUnknownNamesWarnOnce) {
    EXPECT_EQ(animator->getInteger("pose"), 2);
    animator->setInteger("pose", 5);
    EXPECT_EQ(animator->getInteger("pose"), 5);
    // Set up just before the unknown name is used, so that the count covers both calls and nothing
    // earlier.
    LogCapture log;
    animator->setBool("walk", true);
    animator->setBool("walk", false);
    EXPECT_EQ(log.count("Animator on \"bgFade\": no parameter \"walk\""), 1);
    // The value set under an unknown name is not kept; reading it gives false.
    EXPECT_FALSE(animator->getBool("walk"));
}

TEST_F(AnimatorTest, FrameClockDrivesPlaybackAndUnscaledTimeIgnoresPause) {
    animator->setBool("bgFade", true);
    rt.frame(0.1f);  // takes the transition
    rt.clock().timeScale = 0;
    // With a time scale of 0 this frame adds no scaled time, so the fade stays at its first key.
    rt.frame(0.2f);
    EXPECT_EQ(probe->color.a, 0) << "paused on the scaled clock";
    animator->unscaledTime = true;
    rt.frame(0.2f);
    // The time scale is still 0, so these 0.2 s come from the unscaled clock: 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(probe->color.a, 0.4f, 1e-3f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateByName) {
    animator->play("Shown");
    // No advance() is needed: play() writes the values of the new state at once.
    EXPECT_EQ(probe->color.a, 1);
    LogCapture log;
    // An unknown name is logged and the current state stays.
    animator->play("Nowhere");
    EXPECT_TRUE(log.contains("no state \"Nowhere\""));
    EXPECT_EQ(animator->currentState(), "Shown");
}

TEST(AnimatorController, BadDocumentsAreRejectedWithTheReason) {
    // Each document is meant to fail for one reason, and the text beside it is a part of the
    // message that must appear. The number cases fit the JSON but not the field: 1e39 is beyond a
    // float's limit of about 3.4e38, and 99999999999 is beyond a 32-bit integer. The document cut
    // off in the middle is recognised by the file name in its message.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"states": []})", "no states"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "unknown state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "p"}]}]})",
         "unknown parameter \"p\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]})", "unknown property"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localScale", "keys": []}]}]})", "at least one key"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localScale", "channel": "q", "keys": [[0, 1]]}]}]})",
         "unknown channel"},
        {R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "A"}]})", "unknown parameter type"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state \"B\""},
        {R"({"states": )", "bad.animator.json"},
        {R"({"states": [{"name": "A", "speed": 1e39}]})", "the number 1e+39 is too large for a float"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localScale", "keys": [[-1e300, 1]]}]}]})", "too large for a float"},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "operation": "Go", "arg": 99999999999}]}]})", "out of range"},
        {R"({"states": [{"name": 7}]})", "type must be string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // A rejected document must give null as well as a reason, so a half-built controller
        // cannot slip through.
        EXPECT_EQ(loadAnimatorControllerText(c.json, "bad.animator.json", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine

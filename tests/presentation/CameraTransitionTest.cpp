// The camera rig: the seven views and their wrap, the orbit hand-over, the standing views that move on 200 u
// later, the glide of the follow views, the journey offsets, the bridge camera's one-shot and its return.
#include "game/presentation/CameraTransition.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/BridgeCameraON.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

// The rig on the main camera with an orbit camera beside it. SetUp leaves the train out, so a test
// can change the preferences or the rig before the first view is applied.
class CameraTransitionTest : public PresentationFixture {
protected:
    void SetUp() override {
        Pref::set(Keys::SELECTED_JOURNEY, 1);
        orbit = &camera("Orbit Camera")->object();
        orbit->setTag("orbit_camera_controller_tag");
        own = camera("Main Camera");
        rig = own->object().addComponent<CameraTransition>();
    }
    // The rig applies its starting view in the frame in which it first finds a train, so whatever
    // that view depends on must be set before this call.
    void startWithTrain(const Vec3& at = {0, 0, 0}) {
        t = train(at);
        frames();
    }
    // Several presses run back to back with a single frame after the last, so the views in between
    // are applied but not seen moving.
    void press(int times = 1) {
        for (int i = 0; i < times; ++i) rig->NewPositionOffsetChange();
        frames();
    }
    // The counter names the view that the next press will show, not the one showing now.
    int counter() const { return Pref::get(Keys::SELECTED_CAMERA); }
    Vec3 cameraAt() const { return rig->object().position(); }

    Object* orbit = nullptr;
    engine::Camera* own = nullptr;
    CameraTransition* rig = nullptr;
    Train t{};
};

// The standing place for journey 1, given in the frame of the train's top target and shared by
// view 1 and the orbit view.
const Vec3 kJourney1{-7.4f, 3.44f, 21.92f};

TEST_F(CameraTransitionTest, ALevelStartsInTheOrbitViewWithTheCounterAtOne) {
    Pref::set(Keys::SELECTED_CAMERA, 5);  // left from the last level
    startWithTrain({10, 50, 100});
    EXPECT_TRUE(orbit->activeSelf());
    EXPECT_FALSE(own->enabled());
    // The orbit view is number 0, so the counter is set to 1 for the next press, and the old 5 is
    // kept in SelectedCameraPreValue.
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(rig->SelectedCameraPreValue, 5);
    EXPECT_EQ(rig->target.get(), t.top);
    // The rig takes its standing place even though its own camera is off while the orbit camera
    // shows.
    test::expectVec(cameraAt(), t.top->transformPoint(kJourney1));
    EXPECT_EQ(rig->_stopCamFollow, 0);
}

// What one press should leave behind. The target is a member pointer, so a row can name a part of
// whichever train the test has made.
struct View {
    int number;
    Object* Train::*target;
    Vec3 offset;
    // Expected _stopCamFollow: 0 for a view that stands still, 1 for one that rides along.
    int follow;
    bool orbitOn;
    // It is 1 in view 6 alone, which sets that view apart once the counter has wrapped to 0.
    int lastCamDetact;
};

TEST_F(CameraTransitionTest, SevenPressesRunThroughViewsOneToSixAndWrapToTheOrbit) {
    startWithTrain();
    // Starts at 1, so the drop to 0 at view 3 can be seen; it then stays 0 through the wrap to the
    // orbit view.
    Pref::set(Keys::CAMERA_BOUND, 1);
    const View views[] = {
        {1, &Train::top, kJourney1, 0, false, 0},
        {2, &Train::top, {-3.7f, 2.4f, -12.5f}, 1, false, 0},
        {3, &Train::top, {-6, 1.84f, 24}, 1, false, 0},
        {4, &Train::driver, {0, 10.4f, 25}, 1, false, 0},
        {5, &Train::back, {0, 0, -0.6f}, 1, false, 0},
        {6, &Train::back, {-0.46f, 0, 1}, 1, false, 1},
        {0, &Train::top, kJourney1, 0, true, 0},
    };
    for (const View& v : views) {
        SCOPED_TRACE("view " + std::to_string(v.number));
        press();
        EXPECT_EQ(rig->target.get(), t.*(v.target));
        test::expectVec(rig->offsetPosition, v.offset);
        EXPECT_EQ(rig->_stopCamFollow, v.follow);
        EXPECT_EQ(orbit->activeSelf(), v.orbitOn);
        EXPECT_EQ(own->enabled(), !v.orbitOn);
        EXPECT_EQ(rig->LastCamDetact, v.lastCamDetact);
        // For example, view 2 leaves 3, view 6 leaves 0 and the orbit view leaves 1.
        EXPECT_EQ(counter(), (v.number + 1) % 7);
        // Only the views in front of the train free the look-around camera.
        EXPECT_EQ(Pref::get(Keys::CAMERA_BOUND), v.number == 1 || v.number == 2 ? 1 : 0);
    }
    EXPECT_EQ(counter(), 1);
}

TEST_F(CameraTransitionTest, ACounterOutsideTheCycleDoesNothing) {
    startWithTrain();
    press();
    const Vec3 before = rig->offsetPosition;
    // Valid values are 0 to 6. Others are neither clamped nor wrapped: the press leaves both the
    // counter and the offset as they were.
    for (int bad : {-1, 7, 42}) {
        Pref::set(Keys::SELECTED_CAMERA, bad);
        press();
        EXPECT_EQ(counter(), bad);
        test::expectVec(rig->offsetPosition, before);
    }
}

TEST_F(CameraTransitionTest, TheStandingViewMovesOnToTheFollowViewOnceTheTrainIs200UnitsAway) {
    startWithTrain();
    press();  // view 1: placed beside the line
    const Vec3 standing = cameraAt();
    // The camera stands 21.92 ahead of the train's top, so after 150 units of travel the top is
    // about 128 past it, still within 200.
    t.engine->setPosition({0, 0, 150});
    frames(5);
    test::expectVec(cameraAt(), standing);
    EXPECT_EQ(counter(), 2);
    // The camera turned to watch the train go.
    EXPECT_GT(glm::dot(rig->object().forward(), glm::normalize(t.top->position() - standing)), 0.999f);

    // Now the top is about 208 past the camera, and the rig goes on to view 2 without a press.
    t.engine->setPosition({0, 0, 230});
    frames();
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(rig->_stopCamFollow, 1);
    test::expectVec(rig->offsetPosition, {-3.7f, 2.4f, -12.5f});
}

TEST_F(CameraTransitionTest, AFollowViewGlidesFromTheOldOffsetAtTheSameSpeedWhateverTheFrameRate) {
    startWithTrain();
    press();
    // Called directly because press() would run a frame and hide the start of the glide.
    rig->NewPositionOffsetChange();  // view 2, no frame yet
    // Until a frame passes, the blended offset still holds the old view's value while
    // offsetPosition has the new one.
    test::expectVec(rig->_tempOffset, kJourney1);
    const Vec3 goal{-3.7f, 2.4f, -12.5f};
    frames();
    // A frame of 1/60 s covers 70 percent of the way: x goes from -7.4 to -4.81 on its way to
    // -3.7.
    test::expectVec(rig->_tempOffset, kJourney1 + (goal - kJourney1) * 0.7f);
    test::expectVec(cameraAt(), t.top->transformPoint(rig->_tempOffset));
    rt.frame(1 / 30.f);  // two frames' worth of blending in one: 1 - 0.3²
    // What remains is 0.3 to the power of the 1/60 s steps elapsed. Three steps leave 0.027 of the
    // way, however they are split into frames.
    test::expectVec(rig->_tempOffset, kJourney1 + (goal - kJourney1) * (1 - 0.3f * 0.3f * 0.3f), 1e-3f);
    frames(30);
    test::expectVec(rig->_tempOffset, goal, 1e-3f);
    // It rides with the train.
    t.engine->setPosition({5, 1, 40});
    frames();
    test::expectVec(cameraAt(), t.top->transformPoint(goal), 1e-3f);
}

// Journeys 1, 2 and 5 share one place, 4, 6 and 8 another, and 3 and 7 mirror each other across
// the line.
TEST_F(CameraTransitionTest, EachJourneyHasItsStandingOffsetAndOthersKeepThePreviousOne) {
    const std::pair<int, Vec3> table[] = {
        {1, kJourney1}, {2, kJourney1}, {5, kJourney1}, {3, {15.68f, 1.49f, 12.9f}},
        {4, {-21.4f, 1.49f, 21.64f}}, {6, {-21.4f, 1.49f, 21.64f}}, {8, {-21.4f, 1.49f, 21.64f}},
        {7, {-15.68f, 1.49f, 12.9f}},
    };
    for (const auto& [journey, offset] : table) {
        // Checked first because a journey without an entry gives an empty result, which must not
        // be dereferenced.
        ASSERT_TRUE(CameraTransition::journeyOffset(journey));
        test::expectVec(*CameraTransition::journeyOffset(journey), offset);
    }
    Pref::set(Keys::SELECTED_JOURNEY, 9);
    // Journey 9 has no place of its own, so the value set here before the train arrives must
    // survive and be used.
    rig->offsetPosition = {1, 2, 3};
    startWithTrain({0, 0, 50});
    test::expectVec(rig->offsetPosition, {1, 2, 3});
    test::expectVec(cameraAt(), t.top->transformPoint({1, 2, 3}));
}

TEST_F(CameraTransitionTest, WithoutATrainTheCameraWarnsAndStaysPut) {
    engine::LogCapture log;
    rig->object().setPosition({1, 2, 3});
    frames(3);
    // The warning comes once per frame while there is no target, not once in total.
    EXPECT_EQ(log.count("Missing target ref !"), 3);
    test::expectVec(cameraAt(), {1, 2, 3});
}

class BridgeCameraTest : public CameraTransitionTest {
protected:
    // A volume across the line at z = 300 and a locomotive that physics sees, moved by hand.
    void SetUp() override {
        // The rig and the train must exist before the physics parts are added to the locomotive
        // below.
        CameraTransitionTest::SetUp();
        startWithTrain();
        auto* body = t.engine->addComponent<engine::Rigidbody>();
        // Kinematic, so that the locomotive goes where setPosition puts it and is not moved by
        // forces.
        body->setKinematic(true);
        t.engine->addComponent<engine::BoxCollider>()->setSize({3, 4, 18});
        Object* v = scene().createObject("Bridge Camera");
        v->setPosition({0, 0, 300});
        auto* box = v->addComponent<engine::BoxCollider>();
        box->setTrigger(true);
        box->setSize({10, 10, 4});
        volume = box;
        bridge = v->addComponent<BridgeCameraON>();
        // An offset in the frame of the rig's target, far to the left and ahead, so that the train
        // runs towards the camera and past it.
        bridge->_bridgeCamPos = {-40, -6, 150};
    }
    // Drives the locomotive along +Z to `z`, a few units per frame.
    void driveTo(float z) {
        // A frame follows each step of 4 units, and the two boxes together are 22 long, so the
        // locomotive cannot jump over the volume. It moves forward only and may stop up to one
        // step beyond `z`.
        while (t.engine->position().z < z) {
            t.engine->setPosition(t.engine->position() + Vec3(0, 0, 4));
            frames();
        }
    }
    engine::BoxCollider* volume = nullptr;
    BridgeCameraON* bridge = nullptr;
};

TEST_F(BridgeCameraTest, TheBridgeCameraTakesOverOnceAndTheViewThatShowedReturns200UnitsLater) {
    press(3);  // view 3, counter 4
    ASSERT_EQ(counter(), 4);
    engine::LogCapture log;
    driveTo(300);
    ASSERT_FALSE(volume->enabled()) << "the volume fires once and switches itself off";
    EXPECT_TRUE(bridge->_cameraTransition) << "found the scene's rig by itself";
    EXPECT_TRUE(log.contains("Get Active Camera Details befor minus 4"));
    // Taking over lowers the counter from 4 to 3, so that it names the view that was showing and
    // the move-on 200 units later brings that view back.
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(rig->_stopCamFollow, 0);
    EXPECT_TRUE(own->enabled());
    const Vec3 bridgeCamera = cameraAt();
    // The margin of 5 leaves room for a step that the train may have rolled on since the camera
    // was placed.
    EXPECT_NEAR(bridgeCamera.x, t.top->position().x - 40, 5);
    EXPECT_NEAR(bridgeCamera.z, t.top->position().z + 150, 5);

    driveTo(bridgeCamera.z + 150);  // past the camera, still within 200 u of it
    test::expectVec(cameraAt(), bridgeCamera);
    driveTo(bridgeCamera.z + 210);
    // The return applied view 3 and raised the counter to 4 again, as if the bridge had not come
    // between.
    EXPECT_EQ(counter(), 4);
    test::expectVec(rig->offsetPosition, {-6, 1.84f, 24});
    // The returning view follows the train again instead of standing where the bridge camera stood.
    EXPECT_EQ(rig->_stopCamFollow, 1);
    // Time for the glide to settle; the counter must not move on once more meanwhile.
    frames(40);
    EXPECT_EQ(counter(), 4);
    test::expectVec(cameraAt(), t.top->transformPoint({-6, 1.84f, 24}), 1e-2f);
}

TEST_F(BridgeCameraTest, OnlyThePlayersLocomotiveSetsItOff) {
    t.engine->setTag("ai_train");
    engine::LogCapture log;
    // At 320 the rear of the box is at 311, past the volume's far edge at 302, so it has been
    // crossed completely.
    driveTo(320);
    EXPECT_TRUE(volume->enabled());
    EXPECT_FALSE(log.contains("befor minus"));
}

TEST_F(BridgeCameraTest, AfterTheLastViewTheBridgeLeavesTheOrbitCameraOffAndTheExitAppliesViewSix) {
    press(6);  // view 6, counter 0
    ASSERT_EQ(rig->LastCamDetact, 1);
    driveTo(300);
    // Lowering 0 would give -1, outside the cycle, where presses do nothing, so the counter is
    // left at 0.
    EXPECT_EQ(counter(), 0);
    EXPECT_FALSE(orbit->activeSelf());
    EXPECT_TRUE(own->enabled());
    // The exit is called directly instead of driving 200 units away.
    rig->SetPreviousCameraPositionExitBridge();
    EXPECT_EQ(counter(), 0);
    // Counter 0 alone would mean the orbit view; view 6 comes back instead, and the next press
    // still leads to the orbit.
    test::expectVec(rig->offsetPosition, {-0.46f, 0, 1});
    EXPECT_EQ(rig->target.get(), t.back);
    EXPECT_TRUE(own->enabled());
}

}  // namespace
}  // namespace presentation_test

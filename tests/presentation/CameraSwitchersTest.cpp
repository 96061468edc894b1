// The alternative camera switchers and the simple follow cameras their views use.
#include "engine/core/Log.h"
#include "game/presentation/Camera2DView.h"
#include "game/presentation/CameraActive.h"
#include "game/presentation/CameraFollowRotate.h"
#include "game/presentation/CameraSelection.h"
#include "game/presentation/CameraTestingScript.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

// Six cameras under one switcher, where a camera's index in the list is the number the tests
// expect. Camera 2 glides, camera 5 follows, and the others have no movement script.
class CameraActiveTest : public PresentationFixture {
protected:
    void SetUp() override {
        // The train comes first because the glide and follow cameras take its back as their
        // target.
        t = train();
        for (int i = 0; i < 6; ++i) {
            // The look-around cameras 1 and 3 sit in cabs of their own.
            Object* parent = i == 1 || i == 3 ? scene().createObject("Cab " + std::to_string(i)) : nullptr;
            cameras.push_back(camera("Camera " + std::to_string(i), parent));
        }
        glide = cameras[2]->object().addComponent<CameraTestingScript>();
        glide->lookAt = t.back;
        follow = cameras[5]->object().addComponent<CameraFollowRotate>();
        follow->target = t.back;
        switcher = scene().createObject("Cameras")->addComponent<CameraActive>();
        // The list is filled before the first frame, and its order decides which camera a press
        // turns on.
        for (engine::Camera* c : cameras) switcher->ActivateCamera.emplace_back(c);
        frames();
    }
    // Gives the index of the camera that is on, or -1 if none is, and fails the test when a second
    // one is found.
    int enabledCamera() const {
        int found = -1;
        for (int i = 0; i < int(cameras.size()); ++i)
            if (cameras[i]->enabled()) {
                EXPECT_EQ(found, -1) << "two cameras on";
                found = i;
            }
        return found;
    }

    Train t{};
    std::vector<engine::Camera*> cameras;
    CameraTestingScript* glide = nullptr;
    CameraFollowRotate* follow = nullptr;
    CameraActive* switcher = nullptr;
};

// Eight presses serve six cameras because camera 5 stays on for presses 5, 6 and 7 and changes
// only its follow offset between them.
TEST_F(CameraActiveTest, EightPressesRunThroughEveryCameraAndTheFollowViewsBackToCameraZero) {
    struct Stop {
        int camera;
        Vec3 followOffset;  // of camera 5 after the press
        int bound;          // "CAMERA_BOUND" after the press
    };
    const Vec3 behind{0, 4, -38};
    // The bound becomes 1 at press 1 and 3 at press 3 and otherwise holds. The follow offset
    // likewise keeps its last value when press 8 returns to camera 0.
    const Stop stops[] = {{1, behind, 1}, {2, behind, 1}, {3, behind, 3}, {4, behind, 3},
                          {5, behind, 3}, {5, {0, 0, 1}, 3}, {5, {-3.82f, 2.32f, 9}, 3}, {0, {-3.82f, 2.32f, 9}, 3}};
    Pref::set(Keys::CAMERA_BOUND, 0);
    int press = 0;
    for (const Stop& s : stops) {
        SCOPED_TRACE("press " + std::to_string(++press));
        switcher->OnActiveCamera();
        EXPECT_EQ(enabledCamera(), s.camera);
        test::expectVec(follow->offsetPosition, s.followOffset);
        EXPECT_EQ(Pref::get(Keys::CAMERA_BOUND), s.bound);
        // A look-around camera's cab is there only while it is chosen.
        EXPECT_EQ(cameras[1]->object().parent()->activeSelf(), s.camera == 1);
        EXPECT_EQ(cameras[3]->object().parent()->activeSelf(), s.camera == 3);
        // selectedCamera counts stops, not cameras: it reaches 6 and 7 while camera 5 shows, and
        // the eighth press brings it back to 0.
        EXPECT_EQ(switcher->selectedCamera, press % 8);
    }
}

TEST_F(CameraActiveTest, ChoosingTheGlideCameraStartsItsGlideAgain) {
    switcher->OnActiveCamera();
    // The glide runs on although camera 1 is showing: 200 frames are more than the 120 that its
    // two seconds take, so it is over by now.
    frames(200);
    EXPECT_GT(glide->transistion, 1);
    switcher->OnActiveCamera();
    EXPECT_EQ(enabledCamera(), 2);
    // Read before another frame runs, so the restart must happen in the press itself.
    EXPECT_FLOAT_EQ(glide->transistion, 0);
}

TEST_F(CameraActiveTest, TheLocomotiveTypeListsJoinOnlyForAKnownType) {
    auto* other = scene().createObject("Other")->addComponent<CameraActive>();
    other->Train_1_Camera.emplace_back(cameras[0]);
    frames();
    // With no type stored the type's list is not merged, even though it has a camera in it.
    EXPECT_TRUE(other->ActivateCamera.empty()) << "\"DEFAULT_TRAIN_SELECT\" is never written";
    Pref::set(Keys::DEFAULT_TRAIN_SELECT, 1);
    // A new switcher is needed, as the first one has already started without a type.
    auto* typed = scene().createObject("Typed")->addComponent<CameraActive>();
    typed->Train_1_Camera.emplace_back(cameras[0]);
    frames();
    EXPECT_EQ(typed->ActivateCamera.size(), 1u);
}

// The selection is handed no cameras; it has to find the three by their tags.
TEST_F(PresentationFixture, CameraSelectionCyclesBackDriverAndOrbit) {
    const char* tags[] = {"bck_cam", "driver_cam", "orbit_cam"};
    std::vector<engine::Camera*> cams;
    for (const char* tag : tags) {
        cams.push_back(camera(tag));
        cams.back()->object().setTag(tag);
    }
    // The flag is static and outlives a scene, so starting the selection must clear it.
    CameraSelection::_OrbitOn = true;  // from an earlier level
    auto* selection = scene().createObject("Selection")->addComponent<CameraSelection>();
    frames();
    EXPECT_FALSE(CameraSelection::_OrbitOn);
    // The selection starts at 0, so the first press gives 1, and after 2 it wraps to 0.
    for (int expected : {1, 2, 0, 1}) {
        selection->MyMoreCameraSwitch();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cams[std::size_t(i)]->enabled(), i == expected);
        EXPECT_EQ(selection->_selectedCamera, expected);
    }
    // Camera 1 shows now, yet the flag is still set from the earlier visit to the orbit camera: it
    // does not tell which camera is on.
    EXPECT_TRUE(CameraSelection::_OrbitOn);
}

TEST_F(PresentationFixture, TheFollowCameraRidesAtItsOffsetAndWarnsWithoutATarget) {
    Train t = train({0, 0, 10});
    auto* follow = camera("Follow")->object().addComponent<CameraFollowRotate>();
    // The first list entry belongs to train type 1, the type stored further down.
    follow->_frontTargetTransformList.emplace_back(t.driver);
    engine::LogCapture log;
    frames();
    EXPECT_EQ(log.count("Missing target ref !"), 1);
    test::expectVec(follow->offsetPosition, {0, 4, -38});

    follow->target = t.back;
    // The quarter turn tells an offset in the target's frame from one in world axes: 38 behind now
    // lies along -X, not -Z.
    t.engine->setEulerAngles({0, 90, 0});
    frames();
    test::expectVec(follow->object().position(), t.back->transformPoint({0, 4, -38}), 1e-3f);
    EXPECT_GT(glm::dot(follow->object().forward(), glm::normalize(t.back->position() - follow->object().position())),
              0.9999f);
    // The per-type lists need "DEFAULT_TRAIN_SELECT"; without it the target stays.
    follow->NewPositionOffsetChange(6);
    EXPECT_EQ(follow->target.get(), t.back);
    Pref::set(Keys::DEFAULT_TRAIN_SELECT, 1);
    // The same call as before, and now the stored type lets it take both the target and the offset
    // for that view.
    follow->NewPositionOffsetChange(6);
    EXPECT_EQ(follow->target.get(), t.driver);
    test::expectVec(follow->offsetPosition, {-3.82f, 2.32f, 9});
    // With lookAt off the camera copies the target's rotation instead of facing it.
    follow->lookAt = false;
    frames();
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_GT(std::abs(glm::dot(follow->object().rotation(), t.driver->rotation())), 0.9999f);
}

TEST_F(PresentationFixture, TheTopViewSlidesWithThePlayerWithoutTurning) {
    Train t = train();
    auto* top = camera("Top");
    top->object().setPositionAndRotation({5, 80, -10}, engine::math::euler(90, 0, 0));
    top->object().addComponent<Camera2DView>()->player = t.engine;
    // The first frame fixes the distance to the player, (5, 80, -10), which is kept from then on.
    frames();
    t.engine->setPositionAndRotation({30, 2, 400}, engine::math::euler(0, 40, 0));
    frames();
    // The offset is added in world axes, unaffected by the player's 40 degree turn: 30 + 5, 2 + 80
    // and 400 - 10.
    test::expectVec(top->object().position(), {35, 82, 390});
    EXPECT_GT(std::abs(glm::dot(top->object().rotation(), engine::math::euler(90, 0, 0))), 0.9999f);
}

TEST_F(PresentationFixture, TheGlideCameraSlidesOntoItsPlaceInTwoSecondsAndRidesAlong) {
    Train t = train();
    auto* cam = camera("Glide");
    // The place where the camera stands before its first frame is the one it will glide onto,
    // measured from the target.
    cam->object().setPosition(t.back->position() + Vec3(3, 1, -4));
    auto* glide = cam->object().addComponent<CameraTestingScript>();
    glide->lookAt = t.back;
    frames();
    const Vec3 rest = t.back->position() + Vec3(3, 1, -4);
    // The glide begins half a unit above and half a unit behind the resting place.
    test::expectVec(cam->object().position(), rest + Vec3(0, 0.5f, -0.5f));  // the glide's first frame
    frames(59);                                                             // one second in
    // The first frame stands at 0 and 59 more have passed, so 59/120 of the way is done and about
    // 0.25 of each half unit is left.
    test::expectVec(cam->object().position(), rest + Vec3(0, 0.5f, -0.5f) * (1 - 59 / 120.f), 1e-3f);
    // That makes 130 frames in all, past the 120 of the glide.
    frames(70);
    test::expectVec(cam->object().position(), rest, 1e-4f);
    t.engine->setPosition({0, 0, 50});
    frames();
    // After the glide the place is still taken from the target, so 50 units of travel carry the
    // camera along.
    test::expectVec(cam->object().position(), rest + Vec3(0, 0, 50), 1e-4f);
    // The A key starts it again.
    engine::Input::injectKeyDown(engine::Key::A);
    frames();
    engine::Input::injectKeyUp(engine::Key::A);
    // One frame adds about 0.008, so a value below 0.05 means a fresh start whether or not that
    // frame was counted.
    EXPECT_LT(glide->transistion, 0.05f);
}

}  // namespace
}  // namespace presentation_test

// The look-around in the cab: drags arrive through InputManager, the yaw is held inside the limits of the
// journey's direction while "CAMERA_BOUND" is 1, the drag speed decays while the finger stays down, and a
// camera in a cab turns with the cab.
#include "game/presentation/CameraController.h"

#include "engine/ui/EventSystem.h"
#include "game/presentation/InputManager.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

class CameraControllerTest : public PresentationFixture {
protected:
    void SetUp() override { scene().createObject("Input Manager")->addComponent<InputManager>(); }
    // A cab facing `heading`, with the look-around camera in it looking straight ahead.
    CameraController* cabCamera(float heading) {
        Object* cab = scene().createObject("Cab");
        cab->setEulerAngles({0, heading, 0});
        Object* eye = scene().createObject("Cab Camera", cab);
        return eye->addComponent<CameraController>();
    }
    static float yawOf(const Object& o) {
        Vec3 f = o.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(CameraControllerTest, TheInputManagerPassesOnOneFingerDragsScaledByTheFrameTime) {
    std::vector<engine::Vec2> heard;
    const int id = InputManager::subscribe([&](float x, float y) { heard.push_back({x, y}); });
    dragFinger({100, 100}, {12, -6}, 3);
    ASSERT_EQ(heard.size(), 4u);  // the press frame moves nothing
    EXPECT_NEAR(heard[0].x, 0, 1e-6);
    EXPECT_NEAR(heard[3].x, 12 / 60.f, 1e-5);
    EXPECT_NEAR(heard[3].y, -6 / 60.f, 1e-5);

    // A second finger, or a control held, is not a look-around drag.
    heard.clear();
    engine::Input::injectPointerDown({400, 100}, 7);
    engine::Input::injectPointerMove({150, 100});
    frames(2);
    EXPECT_TRUE(heard.empty());
    engine::Input::injectPointerUp({400, 100}, 7);
    frames(2);
    heard.clear();
    auto* events = scene().createObject("Events")->addComponent<engine::EventSystem>();
    events->setSelectedGameObject(scene().find("Input Manager"));
    engine::Input::injectPointerMove({200, 100});
    frames(2);
    EXPECT_TRUE(heard.empty());
    InputManager::unsubscribe(id);
}

struct Limits {
    int reverse;
    float heading;  // of the cab, the journey's start heading
    float min, max;
};

TEST_F(CameraControllerTest, TheYawStaysInsideTheLimitsOfTheJourneysDirection) {
    for (const Limits& l : {Limits{0, 0, -9, 27}, Limits{1, 180, 171, 207}}) {
        SCOPED_TRACE("REVERSE_JOURNEY " + std::to_string(l.reverse));
        rt.resetScene("limits");
        SetUp();
        Pref::set(Keys::REVERSE_JOURNEY, l.reverse);
        Pref::set(Keys::CAMERA_BOUND, 1);
        CameraController* look = cabCamera(l.heading);
        frames();
        EXPECT_FLOAT_EQ(look->_minValue, l.min);
        EXPECT_FLOAT_EQ(look->_maxValue, l.max);
        EXPECT_NEAR(look->_bounds.y, l.heading, 1e-3);
        // A long drag to the right, then one to the left.
        dragFinger({300, 300}, {40, 0}, 40);
        EXPECT_FLOAT_EQ(look->_bounds.y, l.max);
        EXPECT_NEAR(yawOf(look->object()), l.max > 180 ? l.max - 360 : l.max, 1e-2);
        liftFinger({1900, 300});
        dragFinger({1900, 300}, {-40, 0}, 60);
        EXPECT_FLOAT_EQ(look->_bounds.y, l.min);
        liftFinger({0, 300});
    }
}

TEST_F(CameraControllerTest, WithoutTheBoundTheYawIsFreeAndThePitchAlwaysLevel) {
    Pref::set(Keys::REVERSE_JOURNEY, 0);
    Pref::set(Keys::CAMERA_BOUND, 0);
    CameraController* look = cabCamera(0);
    frames();
    dragFinger({300, 300}, {40, 40}, 40);
    EXPECT_GT(look->_bounds.y, 60);
    EXPECT_FLOAT_EQ(look->_bounds.x, 0);
    EXPECT_NEAR(look->object().forward().y, 0, 1e-5);
}

TEST_F(CameraControllerTest, TheDragSpeedDecaysWhileTheFingerStaysDownAndHoldsWhenItIsLifted) {
    Pref::set(Keys::REVERSE_JOURNEY, 0);
    CameraController* look = cabCamera(0);
    frames();
    dragFinger({300, 300}, {30, 0}, 1);  // one flick, then the finger rests
    const float flicked = look->_xRotation;
    ASSERT_GT(flicked, 0);
    frames();
    EXPECT_NEAR(look->_xRotation, flicked * 0.9f, 1e-5);
    const float yaw = look->_bounds.y;
    frames(60);
    EXPECT_LT(look->_xRotation, flicked * 0.01f);
    EXPECT_NEAR(look->_bounds.y, yaw + flicked * 0.9f * 0.9f * (1 - std::pow(0.9f, 60.f)) / 0.1f, 1e-3);
    // Without a finger on the screen nothing moves or decays.
    liftFinger({330, 300});
    look->_xRotation = 2;
    const float lifted = look->_bounds.y;
    frames(10);
    EXPECT_FLOAT_EQ(look->_xRotation, 2);
    EXPECT_FLOAT_EQ(look->_bounds.y, lifted);
}

TEST_F(CameraControllerTest, ACabCameraTurnsWithTheCabThroughACurve) {
    Pref::set(Keys::REVERSE_JOURNEY, 0);
    Pref::set(Keys::CAMERA_BOUND, 1);
    CameraController* look = cabCamera(0);
    frames();
    dragFinger({300, 300}, {5, 0}, 10);
    const float ahead = look->_bounds.y;
    ASSERT_GT(ahead, 1);
    // The line bends 30 degrees to the left: the driver still looks `ahead` degrees right of the cab's nose,
    // not clamped against north.
    look->object().parent()->setEulerAngles({0, -30, 0});
    engine::Input::injectPointerMove({350, 300});
    frames();
    EXPECT_NEAR(yawOf(look->object()), -30 + look->_bounds.y, 1e-3);
    EXPECT_GE(look->_bounds.y, -9);
}

TEST_F(CameraControllerTest, TheLocomotiveTablesSetTheLimits) {
    struct Row {
        int quickPlay, slot;
        float min, max;
    };
    const Row rows[] = {{1, 3, -16.2f, 27.1f}, {1, 5, -16.2f, 27.1f}, {1, 2, -30.4f, 39.7f}, {1, 1, -25.6f, 36.9f},
                        {0, 2, -16.2f, 27.1f}, {0, 4, -16.2f, 27.1f}, {0, 1, -30.4f, 39.7f}, {0, 0, -25.6f, 36.9f},
                        {1, 6, 1, 2},          {0, 5, 1, 2},          {2, 1, 1, 2}};
    CameraController* look = cabCamera(0);
    for (const Row& r : rows) {
        SCOPED_TRACE("quick play " + std::to_string(r.quickPlay) + ", slot " + std::to_string(r.slot));
        Pref::set(Keys::QUICK_PLAY, r.quickPlay);
        Pref::set(Keys::SELECTED_TRAIN, r.slot);
        Pref::set(Keys::DEFAULT_SELECT_ENGINE, r.slot);
        look->_minValue = 1;
        look->_maxValue = 2;
        look->SetBoundsValue();
        EXPECT_FLOAT_EQ(look->_minValue, r.min);
        EXPECT_FLOAT_EQ(look->_maxValue, r.max);
    }
}

TEST_F(CameraControllerTest, ADestroyedCameraNoLongerListens) {
    const std::size_t before = InputManager::listenerCount();
    CameraController* look = cabCamera(0);
    frames();
    EXPECT_EQ(InputManager::listenerCount(), before + 1);
    scene().destroy(&look->object());
    frames();
    EXPECT_EQ(InputManager::listenerCount(), before);
}

}  // namespace
}  // namespace presentation_test

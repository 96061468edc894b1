// The driving scene's camera button: the rig's seven views with the driver's seat after the orbit view, and
// the orbit camera the first view hands over to.
#include "game/presentation/CameraButtonCycle.h"

#include "game/presentation/CameraController.h"
#include "game/presentation/CameraTransition.h"
#include "game/presentation/InputManager.h"
#include "game/presentation/OrbitCamera.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

// Runs the button with the cab camera, the orbit camera and the rig together in one scene. The rig
// and the button sit on the same object, and a test tells the views apart by what showing()
// reports.
class CameraButtonCycleTest : public PresentationFixture {
protected:
    void SetUp() override {
        Pref::set(Keys::SELECTED_JOURNEY, 1);
        // Without an InputManager in the scene the finger drags of the last test would not reach
        // the orbit camera.
        scene().createObject("Input Manager")->addComponent<InputManager>();
        t = train();
        cab = camera("Cab Camera", t.engine);
        cab->object().setTag("driver_cam");
        cab->object().setLocalPosition({0.6f, 3.4f, 6});
        // The cab camera and its look-around start switched off, so a test that finds them on
        // knows that the button did it.
        cab->setEnabled(false);
        look = cab->object().addComponent<CameraController>();
        look->setEnabled(false);
        orbit = camera("Orbit Camera");
        orbit->object().setTag("orbit_camera_controller_tag");
        orbit->object().addComponent<OrbitCamera>();
        own = camera("Main Camera");
        rig = own->object().addComponent<CameraTransition>();
        button = own->object().addComponent<CameraButtonCycle>();
        frames();
    }
    // Which picture shows: "orbit", "rig", "cab"; exactly one of them.
    std::string showing() const {
        // The orbit view is judged by its object being active, the rig and the cab by their camera
        // component being enabled, because that is how they are switched.
        const bool o = orbit->object().activeSelf(), r = own->enabled(), c = cab->enabled();
        EXPECT_EQ(int(o) + int(r) + int(c), 1);
        return o ? "orbit" : r ? "rig" : c ? "cab" : "none";
    }
    // The frame after the press lets the components act on the new view before a test reads it.
    void press() {
        button->NextView();
        frames();
    }

    Train t{};
    engine::Camera *cab = nullptr, *orbit = nullptr, *own = nullptr;
    CameraController* look = nullptr;
    CameraTransition* rig = nullptr;
    CameraButtonCycle* button = nullptr;
};

TEST_F(CameraButtonCycleTest, TheButtonVisitsTheCabAfterTheOrbitViewThenTheRigsViews) {
    EXPECT_EQ(showing(), "orbit");
    // Set to 0 first, so the 1 read after the press must have been written on entering the cab.
    Pref::set(Keys::CAMERA_BOUND, 0);
    press();
    EXPECT_EQ(showing(), "cab");
    EXPECT_TRUE(look->enabled());
    EXPECT_EQ(Pref::get(Keys::CAMERA_BOUND), 1);
    // The cab is an extra stop that the rig's counter does not count: it still names view 1 as the
    // next one.
    EXPECT_EQ(Pref::get(Keys::SELECTED_CAMERA), 1);
    // The rig stands still underneath: the train leaving does not move it on.
    t.engine->setPosition({0, 0, 500});
    // At 500 the train is well beyond the 200 units at which a standing view moves on, so a
    // counter still at 1 shows that the rig was held.
    frames(3);
    EXPECT_EQ(showing(), "cab");
    EXPECT_EQ(Pref::get(Keys::SELECTED_CAMERA), 1);

    // A full round is eight presses: the cab, the rig's views 1 to 6 and the orbit view. The list
    // goes on past the wrap to show that the cab comes after the orbit view the second time too.
    const char* afterCab[] = {"rig", "rig", "rig", "rig", "rig", "rig", "orbit", "cab", "rig"};
    int view = 1;
    for (const char* expected : afterCab) {
        press();
        EXPECT_EQ(showing(), expected) << "press " << view++;
    }
    // The last press left the cab for the second time, and the look-around must go off with it.
    EXPECT_FALSE(look->enabled());
}

TEST_F(CameraButtonCycleTest, ABridgeCameraEndsTheCabView) {
    press();
    ASSERT_EQ(showing(), "cab");
    // The rig is called directly, past the button, so the cab view has to end without a press.
    rig->CameraPositionForEnterBridge({-40, -6, 150});
    frames();
    EXPECT_EQ(showing(), "rig");
    EXPECT_FALSE(button->cabShowing());
}

TEST_F(CameraButtonCycleTest, WithoutACabCameraTheButtonIsTheRigsOwn) {
    // From here on showing() must not be called, since it reads the destroyed cab camera.
    scene().destroyImmediate(&cab->object());
    // The button from SetUp has already had a frame with the cab present; a new one starts in a
    // scene without it.
    auto* other = own->object().addComponent<CameraButtonCycle>();
    frames();
    other->NextView();
    // One press goes straight to the rig's view 1, which takes the counter from 1 to 2.
    EXPECT_EQ(Pref::get(Keys::SELECTED_CAMERA), 2);
    EXPECT_TRUE(own->enabled());
}

TEST_F(CameraButtonCycleTest, TheOrbitCameraCirclesTheTrainAndADragSwingsIt) {
    Object& o = orbit->object();
    auto* circling = o.getComponent<OrbitCamera>();
    const float before = circling->yaw;
    frames(60);
    // Sixty frames of 1/60 s are one second, so the yaw grows by just idleSpin, in degrees per
    // second.
    EXPECT_NEAR(circling->yaw, before + circling->idleSpin, 1e-3);
    EXPECT_NEAR(glm::distance(o.position(), t.top->position()), circling->distance, 1e-3);
    EXPECT_GT(glm::dot(o.forward(), glm::normalize(t.top->position() - o.position())), 0.9999f);
    const float yaw = circling->yaw, pitch = circling->pitch;
    // Five steps of 30 to the right and up: the yaw rises, and the pitch falls but stops at
    // minPitch.
    dragFinger({600, 300}, {30, 30}, 5);
    EXPECT_GT(circling->yaw, yaw + 2);
    EXPECT_LT(circling->pitch, pitch);
    EXPECT_GE(circling->pitch, circling->minPitch);
    // Switched off with its object, it no longer hears drags.
    press();
    const float off = circling->yaw;
    dragFinger({600, 300}, {30, 0}, 5);
    // An unchanged yaw shows that the idle spin has stopped as well as the drags.
    EXPECT_FLOAT_EQ(circling->yaw, off);
}

}  // namespace
}  // namespace presentation_test

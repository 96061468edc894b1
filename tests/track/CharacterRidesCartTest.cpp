/*
 * Puts a walker beside a cart and drives boarding, riding, pushing and leaving through injected
 * key presses. The ride component sits on the cart and finds the walker through the main camera,
 * which is the walker's child; boarding hangs that camera on the cart and deactivates the walker,
 * and leaving undoes both. Key state is static and shared by the whole process, so the fixture
 * resets it before and after each test. The last test uses a runtime of its own, because it needs
 * a scene in which the character or its camera is absent.
 */
#include "game/track/CharacterRidesCart.h"

#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "tests/track/RollingCartFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::CharacterRidesCart;

// A walker standing 6 u to the side of the cart (a 1 u box at z = 10 on a line along +Z), looking at it.
class CharacterRidesCartTest : public RollingCartFixture {
protected:
    // The cart's box is 1 u wide around x = 0, so its near face is at x = 0.5 and the eye at x = 6
    // looks at it from 5.5 u away.
    CharacterRidesCartTest() {
        engine::Input::reset();
        rt.addService(&input);
        walker = scene.createObject("walker");
        walker->setPositionAndRotation({6, 0, 10}, engine::math::euler(0, -90, 0));  // facing -X
        walker->addComponent<engine::CharacterController>();
        eye = scene.createObject("eye", walker);
        eye->setLocalPosition({0, 0.1f, 0});  // level with the middle of the cart's box
        eye->setTag("MainCamera");
        eye->addComponent<engine::Camera>();
        ride = carObject->addComponent<CharacterRidesCart>();
        ride->moveForce = 2000;  // the fixture's cart weighs 100
    }
    // The input service is a member of this class and is destroyed before the inherited runtime,
    // so it must be taken out of the runtime here. Otherwise the runtime would keep a pointer to a
    // dead service.
    ~CharacterRidesCartTest() override {
        rt.removeService(&input);
        engine::Input::reset();
    }
    // Runs one frame with the key down and one with it up. Without the second frame, two calls in
    // a row would look like one long press and the second would not count.
    void press() {
        engine::Input::injectKeyDown(engine::Key::LeftControl);  // "Fire1"
        run(1);
        engine::Input::injectKeyUp(engine::Key::LeftControl);
        run(1);
    }
    // Signed speed along the cart's own axis: negative means it rolls backwards, which the push
    // test relies on.
    float along() const { return glm::dot(body->velocity(), carObject->forward()); }

    engine::InputService input;
    engine::Object* walker = nullptr;
    engine::Object* eye = nullptr;
    CharacterRidesCart* ride = nullptr;
};

TEST_F(CharacterRidesCartTest, FindsTheCharacterFromTheMainCamera) {
    // The lookup happens in the component's first frame, so nothing is filled in before this.
    run(1);
    EXPECT_EQ(ride->character.get(), walker);
    EXPECT_EQ(&ride->camera->object(), eye);
    EXPECT_EQ(ride->normalCameraParent.get(), walker);
    EXPECT_EQ(ride->normalHeadPosition, Vec3(0, 0.1f, 0));
    EXPECT_TRUE(ride->enabled());
}

TEST_F(CharacterRidesCartTest, OnePressBoardsAndTheNextLeavesFacingWhereTheCameraLooked) {
    press();
    ASSERT_TRUE(ride->isInCart);
    EXPECT_EQ(eye->parent(), carObject);
    EXPECT_EQ(eye->localPosition(), ride->headPosition);
    EXPECT_FALSE(walker->activeSelf());

    eye->setLocalEulerAngles({20, 30, 0});  // looked up and to the right while riding
    press();
    ASSERT_FALSE(ride->isInCart);
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_EQ(eye->parent(), walker);
    EXPECT_EQ(eye->localPosition(), Vec3(0, 0.1f, 0));
    // The exit offset is given in the cart's axes, so it is turned with the cart. The comparison
    // takes its height from the walker itself and so checks only x and z.
    const Vec3 beside = carObject->position() + carObject->rotation() * ride->exitOffset;
    EXPECT_LT(glm::distance(walker->position(), Vec3(beside.x, walker->position().y, beside.z)), 0.05f);
    // The camera's turn is split on leaving. With the cart at yaw 0, the 30 degrees of yaw go to
    // the walker's body, and the 20 degrees of pitch stay on the eye.
    EXPECT_NEAR(walker->eulerAngles().y, 30, 0.1f);
    EXPECT_NEAR(eye->localEulerAngles().x, 20, 0.1f);
}

TEST_F(CharacterRidesCartTest, BoardsOnlyWhenTheNearestHitBesidesTheCharacterIsTheCartItself) {
    // The character's own collider in the way is looked through.
    auto* own = walker->addComponent<engine::BoxCollider>();
    own->setSize({1, 1, 1});
    // The walker faces -X, so 2 u ahead is x = 4. The box spans x = 3.5 to 4.5, squarely between
    // the eye at 6 and the cart's face at 0.5.
    own->setCenter({0, 0.1f, 2});  // right in front of the eye
    press();
    EXPECT_TRUE(ride->isInCart) << "through the character's own collider";
    press();
    ASSERT_FALSE(ride->isInCart);

    // A part of the cart nearer than its own collider is not the cart.
    walker->setPositionAndRotation({6, 0, 10}, engine::math::euler(0, -90, 0));
    // Leaving put the walker down at the exit offset, so it has just been moved back to its first
    // place. Its own box goes too, which leaves the step as the only new thing in the line of
    // sight.
    scene.destroyImmediate(own);
    engine::Object* step = scene.createObject("step", carObject);
    // The step spans x = 0.95 to 1.45, so the look from x = 6 meets it before the cart's face at x
    // = 0.5.
    step->setLocalPosition({1.2f, 0, 0});
    step->addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    press();
    EXPECT_FALSE(ride->isInCart);

    // Nor does a cart out of reach.
    scene.destroyImmediate(step);
    // From x = 16 the cart's face is 15.5 u away instead of 5.5, with nothing left in between.
    walker->setPosition({16, 0, 10});
    press();
    EXPECT_FALSE(ride->isInCart);
}

TEST_F(CharacterRidesCartTest, PushingStopsAtTheMoveSpeedEitherWay) {
    press();
    ASSERT_TRUE(ride->isInCart);
    engine::Input::injectKeyDown(engine::Key::W);
    run(150);
    EXPECT_NEAR(along(), ride->moveSpeed, 0.5f);
    engine::Input::injectKeyUp(engine::Key::W);
    engine::Input::injectKeyDown(engine::Key::S);
    // 2000 of force on a mass of 100 gives 20 u/s per second. This run is longer than the first, 5
    // s against 3 s, because the cart must lose its forward speed before it can gain the same
    // speed backwards.
    run(250);
    EXPECT_NEAR(along(), -ride->moveSpeed, 0.5f);
    engine::Input::injectKeyUp(engine::Key::S);
}

// Runs once with no character at all and once with a character that has no camera. Each case must
// give its own warning exactly once and leave the component disabled.
TEST(CharacterRidesCartSetUp, WithoutACharacterOrItsCameraItWarnsAndSwitchesOff) {
    engine::Log::setEcho(false);
    for (bool withCharacter : {false, true}) {
        SCOPED_TRACE(withCharacter);
        engine::Runtime rt;
        engine::Scene& scene = rt.resetScene("ride");
        engine::Object* cart = scene.createObject("cart");
        auto* ride = cart->addComponent<CharacterRidesCart>();
        if (withCharacter) ride->character = scene.createObject("walker without a camera");
        // Starts listening before the first frame, since the component looks for its character in
        // that frame.
        engine::LogCapture log;
        rt.frame(0.02f);
        EXPECT_FALSE(ride->enabled());
        EXPECT_EQ(log.count(withCharacter ? "Could not find camera in character, disabling"
                                          : "Could not find character controller and none assigned, disabling"),
                  1);
    }
}

}  // namespace
}  // namespace track_test

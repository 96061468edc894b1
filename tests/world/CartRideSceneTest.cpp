// The cart-ride scene played as a person plays it: walk up, board the cart with Fire1, push it with W and
// hear it roll and see its wheels turn, step off with Fire1, walk on.
#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/CharacterRidesCart.h"
#include "game/track/TrackCartSound.h"

namespace {

class CartRideScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        registerAllTypes(engine::TypeRegistry::instance());
        engine::Input::reset();
        // The root and the loaders go in before the build list and scene loader are taken from
        // assets and handed to the runtime.
        assets.addRoot(RAILCAB_ASSETS_DIR);
        registerAssetLoaders(assets);
        rt.addService(&input);
        rt.setBuildList(assets.buildList());
        rt.setSceneLoader(assets.sceneLoader());
    }
    void TearDown() override {
        rt.removeService(&input);
        engine::Input::reset();
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so that 0.1 s gives 6 frames and 0.05 s gives 3
        // whatever the float error in the product.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) rt.frame(1 / 60.f);
    }
    void tap(engine::Key key) {
        // Six frames down and six up, so the press and the release each have frames to be seen in
        // before the next step.
        engine::Input::injectKeyDown(key);
        run(0.1f);
        engine::Input::injectKeyUp(key);
        run(0.1f);
    }
    void hold(engine::Key key, float seconds) {
        engine::Input::injectKeyDown(key);
        run(seconds);
        engine::Input::injectKeyUp(key);
        run(0.05f);
    }

    // Declared first and so destroyed last: the runtime is given a scene loader that came from
    // assets, and goes before it.
    engine::AssetDatabase assets;
    engine::InputService input;
    engine::Runtime rt;
};

TEST_F(CartRideScene, BoardPushAlongAndStepOff) {
    // Starts before the load, so the check at the end covers loading as well as play.
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow("cart-ride", error)) << error;
    engine::Scene& s = rt.activeScene();
    engine::Object* cart = s.find("Cart");
    engine::Object* walker = s.find("Walker");
    ASSERT_TRUE(cart && walker);
    auto* ride = cart->getComponent<Oxbrin::Track::CharacterRidesCart>();
    auto* sound = cart->getComponent<Oxbrin::Track::TrackCartSound>();
    ASSERT_TRUE(ride && sound);
    // Thirty frames for the walker to settle before its height is read.
    run(0.5f);
    EXPECT_NEAR(walker->position().y, -0.3f, 0.01f) << "standing on the ground";
    EXPECT_TRUE(ride->enabled());

    tap(engine::Key::LeftControl);
    ASSERT_TRUE(ride->isInCart) << "looking at the cart from 7 u away";
    engine::Object* wheel = s.find("Wheelset 1");
    // A copy, as the wheel's rotation is compared with it after the ride.
    const engine::Quat still = wheel->localRotation();
    const float startZ = cart->position().z;
    hold(engine::Key::W, 2);
    // Read after the key is released and three more frames have run, so the cart must still be
    // rolling.
    const float speed = glm::length(cart->getComponent<engine::Rigidbody>()->velocity());
    EXPECT_GT(speed, 5);
    EXPECT_GT(cart->position().z, startZ + 5) << "pushed along the siding";
    ASSERT_FALSE(sound->clips.empty());
    ASSERT_TRUE(sound->clips[0].currentSource) << "rolling, it sounds";
    EXPECT_TRUE(sound->clips[0].currentSource->isPlaying());
    EXPECT_GT(engine::math::angle(wheel->localRotation(), still), 1) << "and its wheels turn";

    tap(engine::Key::LeftControl);
    ASSERT_FALSE(ride->isInCart);
    run(1);
    EXPECT_TRUE(walker->activeSelf());
    const engine::Vec3 off = walker->position();
    EXPECT_NEAR(off.y, -0.3f, 0.01f) << "stepped down beside the cart onto the ground";
    hold(engine::Key::S, 1);
    EXPECT_GT(glm::distance(walker->position(), off), 2) << "and walks on";
    // Holds for every line captured: a single warning or error in the whole ride fails the test.
    for (const auto& line : log.lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

}  // namespace

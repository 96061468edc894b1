// Swinging pieces: a switcher moves its free end (or its start) to a target piece over `switchSpeed`
// seconds and links it; a tap on its lever swings it on.
#include "game/track/TrackSwitcher.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/track/TouchSwitch.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

namespace math = engine::math;
using Oxbrin::Track::TouchSwitch;
using Oxbrin::Track::TrackCart;
using Oxbrin::Track::TrackSwitcher;
using Side = TrackSwitcher::SwitchSide;

// The targets sit in the list as index 0, `ahead`, and index 1, `aside`, and the piece starts out
// joined to index 0 on both sides of the link. A swing to index 1 therefore takes the end from
// (0,0,10) to (3,0,10) while it turns by 10°. The constructor runs one step so that start-up is
// over before a test begins.
class SwitcherFixture : public TrackFixture {
protected:
    // A 10 u piece along +Z and two targets beyond its end: straight on, and 3 u to the right turned 10°.
    SwitcherFixture() {
        swinging = piece("swinging", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        ahead = piece("ahead", Vec3(0, 0, 10));
        aside = piece("aside", Vec3(3, 0, 10), math::euler(0, 10, 0));
        swinging->SetNextTrack(ahead);
        ahead->SetPrevTrack(swinging);
        switcher = swinging->object().addComponent<TrackSwitcher>();
        switcher->positions = {ahead, aside};
        run(1);
    }

    Track *swinging, *ahead, *aside;
    TrackSwitcher* switcher;
};

// A step lasts 0.02 s, so the 2 s swing takes 100 of them: 50 bring the end to x 1.5 and 5°, 49
// more make 1.98 s, and the last one finishes it. Until then the links are one-sided: `ahead` has
// lost its previous piece while `swinging` still names `ahead` as its next.
TEST_F(SwitcherFixture, EndSwingsToItsTargetOverTheSwitchTimeThenSnapsAndLinks) {
    switcher->switchSpeed = 2;
    switcher->Switch(1);
    EXPECT_TRUE(switcher->switching);
    EXPECT_EQ(ahead->PrevTrack(), nullptr) << "every target is cut loose at once";
    run(50);  // 1 s: half way
    EXPECT_TRUE(switcher->switching);
    EXPECT_LT(glm::distance(swinging->TrackAbsoluteEnd().position, Vec3(1.5f, 0, 10)), 0.05f);
    EXPECT_NEAR(math::angle(swinging->TrackAbsoluteEnd().rotation, math::euler(0, 5, 0)), 0, 0.2f);
    EXPECT_EQ(swinging->NextTrack(), ahead) << "linked only when the swing ends";
    run(49);
    EXPECT_TRUE(switcher->switching) << "not yet two seconds";
    run(1);
    EXPECT_FALSE(switcher->switching);
    EXPECT_TRUE(Track::IsAligned(swinging->TrackAbsoluteEnd(), aside->TrackAbsoluteStart()));
    EXPECT_EQ(swinging->NextTrack(), aside);
    EXPECT_EQ(aside->PrevTrack(), swinging);
    EXPECT_EQ(swinging->TrackAbsoluteStart().position, Vec3(0)) << "the start stays put";
}

// From index 0 in a list of two, three calls without an index go to 1, 0 and 1, which gives
// `aside`, `ahead`, `aside`. One step follows each call before the link is read, even though the
// swing time is zero.
TEST_F(SwitcherFixture, NoSwitchTimeSnapsAtTheNextStepAndSwitchWithoutAnIndexCycles) {
    switcher->switchSpeed = 0;
    std::vector<Track*> reached;
    for (int i = 0; i < 3; ++i) {
        switcher->Switch();
        run(1);
        EXPECT_FALSE(switcher->switching);
        reached.push_back(swinging->NextTrack());
    }
    EXPECT_EQ(reached, (std::vector<Track*>{aside, ahead, aside}));
    switcher->Switch(5);
    EXPECT_FALSE(switcher->switching) << "an index outside the list is ignored";
}

// The target is 8 u long and turned by 8°, so its end, which the start has to reach, lies near
// (3.11, 0, -2.08). Half a second is 25 steps; the 26th is a margin.
TEST_F(SwitcherFixture, SwingingTheStartKeepsTheEndAndLinksBackwards) {
    Track* behind = piece("behind", Vec3(2, 0, -10), math::euler(0, 8, 0), SimpleTransform(Vec3(0, 0, 8), Quat(1, 0, 0, 0)));
    switcher->positions = {behind};
    switcher->switchSide = Side::SwitchStart;
    switcher->switchSpeed = 0.5f;
    // Copied before the swing, because the piece's end must come out unchanged although its start
    // moves and turns.
    const SimpleTransform end = swinging->TrackAbsoluteEnd();
    switcher->Switch(0);
    run(26);
    EXPECT_TRUE(Track::IsAligned(swinging->TrackAbsoluteStart(), behind->TrackAbsoluteEnd()));
    EXPECT_TRUE(Track::IsAligned(swinging->TrackAbsoluteEnd(), end));
    EXPECT_EQ(swinging->PrevTrack(), behind);
    EXPECT_EQ(behind->NextTrack(), swinging);
}

// The cart stands at z 8 on a 10 u piece, close to the end that travels 3 u sideways, so a swing
// that carries it must shift it clearly in x. Gravity is off so that a fall can't disturb the
// comparison.
TEST_F(SwitcherFixture, ACartRidesThePieceWhileItSwings) {
    swinging->outOfTrack = Track::EndOfLineBehavior::ContinueStraight;
    engine::Object* o = scene.createObject("cart");
    o->setPosition(Vec3(0, 0, 8));
    o->addComponent<engine::Rigidbody>()->setUseGravity(false);
    TrackCart* cart = o->addComponent<TrackCart>();
    cart->_currentTrack = swinging;
    run(5);
    switcher->switchSpeed = 1;
    switcher->Switch(1);
    // The swing fills 50 of these 60 steps, so the cart is also watched for 10 steps after the
    // snap. Checking inside the loop names the first step at which the position stops being a
    // finite number.
    for (int i = 0; i < 60; ++i) {
        run(1);
        ASSERT_TRUE(std::isfinite(o->position().x)) << "step " << i;
    }
    EXPECT_EQ(cart->CurrentTrack(), swinging);
    const Vec3 onTrack = swinging->NearestPointAbsolute(o->position()).position;
    EXPECT_LT(glm::distance(onTrack, o->position()), 0.05f) << "moved across with the piece";
    EXPECT_GT(o->position().x, 0.5f);
}

class TouchFixture : public SwitcherFixture {
protected:
    // Looking from (0,20,-20) along (0,-20,30) aims the camera straight at (0,0,10), the resting
    // end of the piece. Input is reached through static calls, so it is reset here and again in
    // the destructor to keep one test's taps out of the next.
    TouchFixture() {
        engine::Input::reset();
        engine::Input::setScreenSize({1280, 720});
        rt.addService(&input);
        engine::Object* camera = scene.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->setPosition(Vec3(0, 20, -20));
        camera->setRotation(math::lookRotation(Vec3(0, -20, 30)));
        camera->addComponent<engine::Camera>();
        lever = scene.createObject("Lever");
        lever->setPosition(Vec3(-4, 0.5f, 5));
        auto* box = lever->addComponent<engine::BoxCollider>();
        box->setSize(Vec3(1.5f));
        box->setTrigger(true);
        lever->addComponent<TouchSwitch>()->switcher = switcher;
        switcher->switchSpeed = 0;
        run(1);
    }
    // The service is a member of this fixture, so `rt` must let go of its pointer before the
    // member is destroyed.
    ~TouchFixture() override {
        rt.removeService(&input);
        engine::Input::reset();
    }
    // The size given to the projection must match the one set in the constructor, or the tap would
    // land beside the intended point.
    void tap(const Vec3& world) {
        const Vec3 at = engine::Camera::main()->worldToScreenPoint(world, 1280, 720);
        engine::Input::injectTap({at.x, at.y});
        run(3);
    }

    engine::InputService input;
    engine::Object* lever;
};

// With two targets in the cycle, a tap that swung twice would end where it began, so each change
// of link shows that it did not. The missed tap is 8 u from the lever, whose box reaches 0.75 u to
// each side.
TEST_F(TouchFixture, ATapOnTheLeverSwingsTheSwitchAndOneBesideItDoesNot) {
    tap(Vec3(4, 0.5f, 5));
    EXPECT_EQ(swinging->NextTrack(), ahead) << "missed";
    tap(lever->position());
    EXPECT_EQ(swinging->NextTrack(), aside);
    tap(lever->position());
    EXPECT_EQ(swinging->NextTrack(), ahead) << "each tap swings once";
}

}  // namespace
}  // namespace track_test

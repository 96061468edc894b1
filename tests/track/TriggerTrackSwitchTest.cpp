// A one-shot relink: when its cart reaches its piece, a piece is cut from its chain and joined start to start
// to another, once.
#include "game/track/TriggerTrackSwitch.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/TrackCart.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::TrackCart;
using Oxbrin::Track::TriggerTrackSwitch;

// `switched` runs from (10,0,50) to (10,0,55). After the relink its start lies on the start of
// `to` at (20,0,60), while its end has not moved. Two starts that meet face opposite ways, hence
// the comparison with the about-faced transform, and each piece names the other as its previous
// one.
TEST_F(TrackFixture, TriggerTrackSwitchRelinksOnceWhenItsCartReachesItsPiece) {
    Track* yard = piece("yard", Vec3(0, 0, -20), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 20), Quat(1, 0, 0, 0)));
    Track* trigger = piece("trigger", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 20), Quat(1, 0, 0, 0)));
    yard->SetNextTrack(trigger);
    trigger->SetPrevTrack(yard);
    Track* feeder = piece("feeder", Vec3(10, 0, 40));
    Track* switched = piece("switched", Vec3(10, 0, 50));
    feeder->SetNextTrack(switched);
    switched->SetPrevTrack(feeder);
    Track* to = piece("to", Vec3(20, 0, 60), engine::math::euler(0, 90, 0));

    engine::Object* o = scene.createObject("cart");
    o->setPosition(Vec3(0, 0, -18));
    auto* body = o->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    TrackCart* cart = o->addComponent<TrackCart>();
    cart->_currentTrack = yard;
    auto* relink = scene.createObject("relink")->addComponent<TriggerTrackSwitch>();
    relink->triggerCart = cart;
    relink->triggerTrack = trigger;
    relink->switched = switched;
    relink->switchedTo = to;

    run(10);
    EXPECT_EQ(switched->PrevTrack(), feeder) << "not yet: the cart is on the yard piece";
    body->setVelocity(Vec3(0, 0, 10));
    // 100 steps at 10 u/s bring the cart from z -18 to about z 2, just past the joint at z 0.
    run(100);  // 20 u on
    ASSERT_EQ(cart->CurrentTrack(), trigger);
    EXPECT_FALSE(relink->enabled());
    EXPECT_EQ(feeder->NextTrack(), nullptr);
    EXPECT_EQ(switched->PrevTrack(), to);
    EXPECT_EQ(to->PrevTrack(), switched) << "joined start to start";
    EXPECT_TRUE(Track::IsAligned(switched->TrackAbsoluteStart(), to->TrackAbsoluteStart().AboutFaced()));
    EXPECT_LT(glm::distance(switched->TrackAbsoluteEnd().position, Vec3(10, 0, 55)), 1e-4f) << "its end stays put";

    // Once: put back, it is not done again.
    feeder->SetNextTrack(switched);
    // The cart is still on the trigger piece during these last steps, so the condition for a
    // relink holds throughout. It stays undone because the component disabled itself after the
    // first time.
    switched->SetPrevTrack(feeder);
    run(10);
    EXPECT_EQ(switched->PrevTrack(), feeder);
}

}  // namespace
}  // namespace track_test

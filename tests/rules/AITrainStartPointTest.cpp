// AI trains: frozen until the player's locomotive passes their start point, then driven by their start piece;
// the crossing kind shows the red signal a set time later; released carts freeze again once slow, 10 s on.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Tween.h"
#include "game/rules/GeneralAITrainStart.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TurnArrows.h"
#include "tests/rules/RulesFixture.h"

namespace rules_test {
namespace {

class AITrainStartPointTest : public RulesFixture {
protected:
    // An AI train of one cart on the side line and its start point 100 u ahead of the probe, in a set that is
    // switched on after the level started, as a journey's scenery set is.
    template <class Start>
    Start* aiTrain(int journey, float speed) {
        level(journey);
        piece = sideLine();
        Object* set = scene().createObject("Scenery Set");
        set->setActive(false);
        Object* train = scene().createObject("AI Train", set);
        cart = driving_test::DrivingFixture::cart(scene(), "AI Car", train, Vec3(kSideLine, 0, 100))->getComponent<TrackCart>();
        cart->_currentTrack = piece;
        body = cart->object().getComponent<engine::Rigidbody>();
        start = volume("Start Point", Vec3(0, 0, 100), Vec3(8, 6, 4));
        start->setParent(set);
        auto* s = start->addComponent<Start>();
        s->_ownTrain = train;
        s->_AITrainSpeed = speed;
        set->setActive(true);
        run(0.04f);
        return s;
    }
    AITrainStartPoint* crossing(int journey, float speed = 5) {
        AITrainStartPoint* s = aiTrain<AITrainStartPoint>(journey, speed);
        s->aiTrainTrack = piece;
        s->_signalWaitTime = 4;
        return s;
    }
    bool frozen() const { return body->isKinematic() && !cart->enabled(); }

    Track* piece = nullptr;
    TrackCart* cart = nullptr;
    engine::Rigidbody* body = nullptr;
    Object* start = nullptr;
};

// Outside journeys 1..16 the train is neither frozen nor released here, but the start piece gets its drive.
TEST_F(AITrainStartPointTest, OnlyJourneys1To16FreezeAndReleaseTheTrainButEveryJourneySetsTheDrive) {
    struct Case {
        int journey;
        bool acts;
    };
    for (const Case c : {Case{1, true}, Case{16, true}, Case{0, false}, Case{17, false}}) {
        SCOPED_TRACE(c.journey);
        crossing(c.journey, 5);
        EXPECT_EQ(frozen(), c.acts);
        EXPECT_EQ(piece->acceleration->maxForce, 0) << "no drive before the trigger";
        pass(start);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(cart->enabled());
        EXPECT_EQ(piece->acceleration->targetSpeed, 5);
        EXPECT_EQ(piece->acceleration->maxForce, 10);
        EXPECT_EQ(piece->brakes->maxForce, 0);
        EXPECT_FALSE(start->getComponent<engine::Collider>()->enabled()) << "it fires once";
        rt.resetScene("driving test", 1);
    }
}

TEST_F(AITrainStartPointTest, TheRedSignalShowsFourSecondsAfterTheTriggerWithTheStopMessageOnJourney1) {
    for (int journey : {1, 2}) {
        SCOPED_TRACE(journey);
        crossing(journey);
        AITrainStartPoint::_RedSignalFine = false;
        AITrainStartPoint::signalFine = 1;
        pass(start);
        EXPECT_TRUE(AITrainStartPoint::_RedSignalFine) << "the task is armed";
        EXPECT_EQ(AITrainStartPoint::signalFine, 0);
        run(3.8f);
        EXPECT_FALSE(image(hud.red)->enabled());
        run(0.2f);
        EXPECT_TRUE(image(hud.red)->enabled());
        EXPECT_TRUE(image(hud.frame)->enabled());
        EXPECT_TRUE(hud.red->getComponent<engine::Tween>()->isPlaying()) << "the red lamp pulses";
        EXPECT_EQ(hud.stopMessage->activeSelf(), journey == 1);
        rt.resetScene("driving test", 1);
    }
}

TEST_F(AITrainStartPointTest, TheTurnArrowsMakeRoomForTheSignalOnlyWhileOneIsShown) {
    crossing(1);
    auto arrows = Oxbrin::Track::findTurnArrows(scene());
    arrows.right->setEnabled(true);
    pass(start);
    run(4.1f);
    EXPECT_EQ(arrows.left->object().localPosition().x, -191.5f);
    EXPECT_EQ(arrows.right->object().localPosition().x, 191.5f);
    arrows.right->setEnabled(false);
    start->getComponent<AITrainStartPoint>()->LeftRightImageReposition();
    EXPECT_EQ(arrows.left->object().localPosition().x, -69.0f);
    EXPECT_EQ(arrows.right->object().localPosition().x, 69.0f);
}

// A released cart freezes at the first step 10 s or more after the release at which it is below 2 u/s.
TEST_F(AITrainStartPointTest, AReleasedTrainFreezesAgainOnceSlowTenSecondsOn) {
    struct Case {
        float speed;  // u/s the drive takes it to
        bool frozenAfterTen;
    };
    for (const Case c : {Case{1.5f, true}, Case{5, false}}) {
        SCOPED_TRACE(c.speed);
        GeneralAITrainStart* general = aiTrain<GeneralAITrainStart>(1, c.speed);
        general->_generalTrainTrack = piece;
        pass(start);
        run(9.8f);
        EXPECT_FALSE(frozen()) << "still running before 10 s";
        run(0.3f);
        EXPECT_EQ(frozen(), c.frozenAfterTen);
        rt.resetScene("driving test", 1);
    }
}

TEST_F(AITrainStartPointTest, OnlyThePlayersLocomotiveReleasesTheTrain) {
    crossing(1);
    Object* coach = volume("Coach", Vec3(0, 0, -60), Vec3(3, 3, 12), "player_coach");
    coach->getComponent<engine::Collider>()->setTrigger(false);
    coach->addComponent<engine::Rigidbody>()->setUseGravity(false);
    coach->setPosition(start->position());
    run(0.1f);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(start->getComponent<engine::Collider>()->enabled());
}

}  // namespace
}  // namespace rules_test

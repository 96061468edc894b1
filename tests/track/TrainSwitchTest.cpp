// The player's switches: the turning control relinks the approach piece of the last approach the locomotive
// entered, the switch zone locks the choice while the train is on the switch and counts switches passed, and
// the HUD arrows and message come and go with them.
#include "game/track/TrainSwitch.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Tween.h"
#include "game/data/PrefKeys.h"
#include "game/track/DefinedSwitchTrack.h"
#include "game/track/TrackCart.h"
#include "game/track/TrainSwitchBoundary.h"
#include "tests/track/TrackFixture.h"

namespace track_test {
namespace {

using Oxbrin::Track::DefinedSwitchTrack;
using Oxbrin::Track::TrackCart;
using Oxbrin::Track::TrainSwitch;
using Oxbrin::Track::TrainSwitchBoundary;
using Direction = Track::SpeedAndForce::ActDirection;

// The two branches have the same place and shape, so only the links tell which one was chosen.
// Tests call the trigger handlers of the approach and the zone by hand with a car's collider,
// which lets them pick who enters and leaves and in which order without moving the train.
class SwitchFixture : public TrackFixture {
protected:
    SwitchFixture() {
        // Preferences go to a store owned by the fixture. The destructor takes the pointer back
        // before this member is destroyed.
        engine::Prefs::use(&store);
        Pref::set(Keys::REVERSE_JOURNEY, 0);
        Pref::set(Keys::SELECTED_JOURNEY, 1);
        approach = piece("approach", Vec3(0), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 10), Quat(1, 0, 0, 0)));
        left = piece("left", Vec3(0, 0, 10));
        right = piece("right", Vec3(0, 0, 10));
        under = piece("under", Vec3(0, 0, -50), Quat(1, 0, 0, 0), SimpleTransform(Vec3(0, 0, 20), Quat(1, 0, 0, 0)));

        engine::Object* hud = scene.createObject("Turn Panel");
        leftArrow = arrow(hud, "Left Turn", "leftturn_image", -69);
        rightArrow = arrow(hud, "Right Turn", "rightturn_image", 69);
        message = scene.createObject("Track Change Message", hud);
        message->setActive(false);
        engine::Object* signalIcon = scene.createObject("Signal", hud);
        signalIcon->setTag("signal");
        signal = signalIcon->addComponent<engine::Image>();
        signal->setEnabled(false);

        engine::Object* operatorObject = scene.createObject("TrainSwitch");
        control = scene.createObject("Turning Control")->addComponent<engine::Slider>();
        trainSwitch = operatorObject->addComponent<TrainSwitch>();
        trainSwitch->_MyTurningSlider = control;

        approachVolume = scene.createObject("Switch Approach")->addComponent<DefinedSwitchTrack>();
        approachVolume->_currentTrack = approach;
        approachVolume->_leftTrack = left;
        approachVolume->_rightTrack = right;
        approachVolume->_turnSide = "right";
        zone = scene.createObject("Switch Zone")->addComponent<TrainSwitchBoundary>();

        locomotive = car("Locomotive", "player_engine");
        coach = car("Coach", "player_coach");
        lastCoach = car("Last Coach", "player_last_coach");
        run(1);
    }
    ~SwitchFixture() override { engine::Prefs::use(nullptr); }

    // Starts with the image disabled, so an arrow that is seen enabled later was switched on by
    // the code under test.
    engine::Image* arrow(engine::Object* parent, const char* name, const char* tag, float x) {
        engine::Object* o = scene.createObject(name, parent);
        o->setTag(tag);
        o->setLocalPosition(Vec3(x, 300, 0));
        o->addComponent<engine::Tween>();
        auto* image = o->addComponent<engine::Image>();
        image->setEnabled(false);
        return image;
    }
    // A part of the train on the piece `under`, which the cab drives; only its collider touches the volumes.
    engine::Collider* car(const char* name, const char* tag) {
        engine::Object* o = scene.createObject(name);
        o->setTag(tag);
        o->setPosition(Vec3(0, 0, -40));
        auto* body = o->addComponent<engine::Rigidbody>();
        body->setKinematic(true);
        auto* box = o->addComponent<engine::BoxCollider>();
        o->addComponent<TrackCart>()->_currentTrack = under;
        return box;
    }
    // Sets the direction only, not a force: the tests need to know which way the train is driven,
    // not to move it.
    void drive(Direction d) { under->acceleration->direction = d; }
    // The step is part of the action, because the control's value is turned into a link while the
    // scene runs.
    void setControl(float v) {
        control->setValue(v);
        run(1);
    }

    engine::PreferenceStore store;  // in memory
    Track *approach, *left, *right, *under;
    engine::Image *leftArrow, *rightArrow, *signal;
    engine::Object* message;
    engine::Slider* control;
    TrainSwitch* trainSwitch;
    DefinedSwitchTrack* approachVolume;
    TrainSwitchBoundary* zone;
    engine::Collider *locomotive, *coach, *lastCoach;
};

TEST_F(SwitchFixture, TurningControlLinksABranchBeyondItsThresholdsOnceTheApproachIsEntered) {
    EXPECT_FLOAT_EQ(control->value(), 0.5f) << "at rest from the start";
    setControl(0.1f);
    EXPECT_EQ(approach->NextTrack(), nullptr) << "ignored until the locomotive enters an approach";

    approachVolume->onTriggerEnter(*coach);
    EXPECT_FALSE(TrainSwitch::_buttonOn) << "only the locomotive opens the choice";
    approachVolume->onTriggerEnter(*locomotive);
    EXPECT_TRUE(TrainSwitch::_buttonOn);
    EXPECT_EQ(trainSwitch->_track.get(), approach);
    run(1);

    const struct {
        float value;
        Track* linked;
    } steps[] = {{0.5f, nullptr}, {0.71f, right}, {0.5f, right}, {0.3f, right}, {0.29f, left}, {0.7f, left}, {0.9f, right}};
    // The control stood at 0.1 when the approach opened, so the left branch is linked at the first frame.
    EXPECT_EQ(approach->NextTrack(), left);
    // Removes the link made on opening, so that the first entry, 0.5, can show that the middle
    // range links nothing by itself.
    approach->SetNextTrack(nullptr);
    for (const auto& s : steps) {
        setControl(s.value);
        EXPECT_EQ(approach->NextTrack(), s.linked) << "control at " << s.value;
    }
    EXPECT_EQ(left->PrevTrack(), nullptr) << "the branch's back link is the scene's";
}

// Value 0 relinks the next piece, 1 the previous piece, and 2 neither. The preference is changed
// while the scene runs and counts from the following step, without a new start-up.
TEST_F(SwitchFixture, ReverseJourneysLinkTheApproachPiecesPreviousPieceAndOtherValuesNothing) {
    approachVolume->onTriggerEnter(*locomotive);
    Pref::set(Keys::REVERSE_JOURNEY, 1);
    setControl(0.9f);
    EXPECT_EQ(approach->PrevTrack(), right);
    EXPECT_EQ(approach->NextTrack(), nullptr);
    // With the control at 0.1 a working journey would now link the left branch, so finding the
    // right one still there shows that nothing was done.
    Pref::set(Keys::REVERSE_JOURNEY, 2);
    setControl(0.1f);
    EXPECT_EQ(approach->PrevTrack(), right) << "inert";
}

// Which car locks and which unlocks depends on the driving direction of the piece under the train
// compared with the journey's. The lock begins when the leading end enters the zone and lasts
// until the trailing end has left it; the leading end's exit and the middle coach change nothing.
TEST_F(SwitchFixture, TheChoiceIsLockedFromTheLeadingEndsEntryToTheTrailingEndsExit) {
    approachVolume->onTriggerEnter(*locomotive);
    struct Case {
        const char* what;
        Direction driven;  // of the piece under the train; the journey runs forward
        engine::Collider* enters;  // the leading end
        engine::Collider* leaves;  // the trailing end
        int counted;
    };
    const Case cases[] = {
        {"in the journey's sense the locomotive leads", Direction::Forward, locomotive, lastCoach, 1},
        {"against it the last coach leads", Direction::Backward, lastCoach, locomotive, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Starting from 3 and not from 0 shows that a pass adds to the stored number: driving
        // forward makes it 4, driving against the journey leaves 3.
        Pref::set(Keys::TRACK_CHANGES, 3);
        drive(k.driven);
        // Puts the link on the right branch, so that the change to the left a few lines below
        // proves the control is still free.
        setControl(0.9f);
        ASSERT_EQ(approach->NextTrack(), right);
        // The other end entering first (as it would, behind the leader, long after) neither locks nor counts.
        zone->onTriggerEnter(*k.leaves);
        zone->onTriggerEnter(*coach);
        setControl(0.1f);
        EXPECT_EQ(approach->NextTrack(), left) << "not locked by the trailing end or a coach";

        zone->onTriggerEnter(*k.enters);
        EXPECT_FALSE(TrainSwitch::_switcherOn);
        // Asks for the other branch while locked. The link must stay on the left, although 0.9
        // would otherwise choose the right.
        setControl(0.9f);
        EXPECT_EQ(approach->NextTrack(), left) << "locked while the train is on the switch";
        zone->onTriggerExit(*k.enters);
        zone->onTriggerExit(*coach);
        setControl(0.9f);
        EXPECT_EQ(approach->NextTrack(), left) << "still locked: the trailing end is on it";
        zone->onTriggerExit(*k.leaves);
        EXPECT_TRUE(TrainSwitch::_switcherOn);
        setControl(0.9f);
        EXPECT_EQ(approach->NextTrack(), right) << "free again";
        EXPECT_EQ(Pref::get(Keys::TRACK_CHANGES), 3 + k.counted);
        // Back to no link and a control at rest, so the second case can't pass on what the first
        // one left behind.
        approach->SetNextTrack(nullptr);
        setControl(0.5f);
    }
}

// With the signal icon shown, an arrow moves 122.5 u further out, from 69 to 191.5, and the left
// one mirrors this. The text "keep left" also selects the left arrow, so the side is not matched
// as a whole word alone. The hiding delay counts from the locomotive's entry into the zone, not
// from the approach.
TEST_F(SwitchFixture, ArrowsStandBesideTheSignalIconAndHideAfterTheSwitchIsReached) {
    struct Case {
        bool signalShown;
        const char* turnSide;
        float x;  // of the shown arrow
    };
    for (const Case& k : {Case{false, "right", 69.0f}, Case{true, "right", 191.5f}, Case{false, "left", -69.0f},
                          Case{true, "keep left", -191.5f}}) {
        SCOPED_TRACE(std::string(k.turnSide) + (k.signalShown ? ", signal shown" : ""));
        signal->setEnabled(k.signalShown);
        approachVolume->_turnSide = k.turnSide;
        approachVolume->onTriggerEnter(*locomotive);
        engine::Image* shown = k.x > 0 ? rightArrow : leftArrow;
        engine::Image* other = k.x > 0 ? leftArrow : rightArrow;
        EXPECT_TRUE(shown->enabled());
        EXPECT_FALSE(other->enabled());
        EXPECT_TRUE(shown->object().getComponent<engine::Tween>()->isPlaying());
        EXPECT_FLOAT_EQ(shown->object().localPosition().x, k.x);
        EXPECT_FLOAT_EQ(shown->object().localPosition().y, 300) << "only moved sideways";
        EXPECT_TRUE(message->activeSelf()) << "journey 1 shows the message";

        drive(Direction::Forward);
        zone->onTriggerEnter(*locomotive);
        // 70 steps are 1.4 s and the next 10 make 1.6 s, so the two checks lie on either side of
        // the 1.5 s delay.
        run(70);  // 1.4 s
        EXPECT_TRUE(shown->enabled());
        run(10);
        EXPECT_FALSE(shown->enabled()) << "hidden 1.5 s after the locomotive reached the switch";
        EXPECT_FALSE(shown->object().getComponent<engine::Tween>()->isPlaying());
        EXPECT_FALSE(message->activeSelf());
        // The trailing end leaves, which ends the lock, so the next case begins with a free
        // switch.
        zone->onTriggerExit(*lastCoach);
    }

    Pref::set(Keys::SELECTED_JOURNEY, 2);
    approachVolume->onTriggerEnter(*locomotive);
    EXPECT_FALSE(message->activeSelf()) << "the message is journey 1's";
}

// Both flags are static and would outlive the objects of a scene. The test first brings each into
// the state opposite to its starting one, and asserts that, since otherwise the final checks would
// hold without any reset. Adding another switch and running its start-up is what sets them back.
TEST_F(SwitchFixture, ANewSceneStartsWithTurningDisabledAndUnlocked) {
    approachVolume->onTriggerEnter(*locomotive);
    drive(Direction::Forward);
    zone->onTriggerEnter(*locomotive);
    ASSERT_TRUE(TrainSwitch::_buttonOn);
    ASSERT_FALSE(TrainSwitch::_switcherOn);
    scene.createObject("Next Scene's Switch")->addComponent<TrainSwitch>();
    run(1);
    EXPECT_FALSE(TrainSwitch::_buttonOn);
    EXPECT_TRUE(TrainSwitch::_switcherOn);
}

}  // namespace
}  // namespace track_test

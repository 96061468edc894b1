// The cab's rules: the locomotive tables, the slider's drive modes and the ramps of the target speed and the
// brakes, the damping of the train's bodies, the brake and direction buttons, the speedometer and the limit
// warning, and the restart after a crash.
#include <gtest/gtest.h>

#include <functional>

#include "game/rules/SpeedLimitDefined.h"
#include "game/presentation/SoundManager.h"
#include "tests/driving/DrivingFixture.h"

namespace driving_test {
namespace {

using ActDirection = Track::SpeedAndForce::ActDirection;

// Route pieces lie along +z from here. With 100 u behind and 2000 u ahead, a line has 2100 / 25 =
// 84 pieces and the train starts on the fifth, which covers z = -172 to -147.
const Vec3 kLineStart{-99.12f, 50.62f, -172.0f};  // journeys 1, 2, 5
const Vec3 kLineEnd{-37.9f, 50.62f, 16001.6f};    // journeys 4, 6

// Each test builds a line and a cab with drive(), moves the controls as a player would, lets
// physics steps pass with run(), and reads the result off the track pieces. The train is driven
// through those pieces, so their target speed, brake force and direction are the controller's
// output.
class SpeedControllerTest : public DrivingFixture {
protected:
    // The line, the train and the cab for `s`; one frame runs the start-ups.
    void drive(const Selection& s) {
        // The selection has to be stored first, because cab() builds the stored train at once.
        select(s);
        const bool atEnd = s.journey == 4 || s.journey == 6;
        Track* start = nullptr;
        Object* line = route("Line A", atEnd ? kLineEnd : kLineStart, atEnd ? 2000 : 100, atEnd ? 100 : 2000, &start);
        // The same line and start piece fill all eight route slots, so the journeys used here find
        // a route whatever index they look up.
        c = cab(std::vector<Object*>(8, line), std::vector<Track*>(8, start));
        run(0.02f);
    }

    SpeedController& sc() { return *c.controller; }
    // The first piece is the reference for target(), brakeForce() and expectPiecesAgree(). The
    // list must not be empty, so these are for tests that have driven a train.
    float target() { return sc()._selectedJourneyTracks.front()->acceleration->targetSpeed; }
    float brakeForce() { return sc()._selectedJourneyTracks.front()->brakes->maxForce; }
    // Writes the pieces directly and leaves the controller's mode as it was. That lets a test put
    // the target at an exact value without waiting for a ramp.
    void setTarget(float t) {
        for (auto& piece : sc()._selectedJourneyTracks) piece->acceleration->targetSpeed = t;
    }
    // Every piece agrees with the reference piece.
    void expectPiecesAgree() {
        for (auto& piece : sc()._selectedJourneyTracks) {
            EXPECT_EQ(piece->acceleration->targetSpeed, target());
            EXPECT_EQ(piece->brakes->maxForce, brakeForce());
            EXPECT_EQ(piece->acceleration->direction, sc()._selectedJourneyTracks.front()->acceleration->direction);
        }
    }
    // A free body handed to the controller's damping, to read the force it gets.
    engine::Rigidbody* probeBody(const Vec3& velocity) {
        // The probe has no joint, no cart and no gravity, so the damping force is what changes its
        // velocity. A train body would also feel its coupling and the track.
        Object* o = scene().createObject("Damping Probe");
        auto* body = o->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setVelocity(velocity);
        // The list is filled at start-up, so the probe can join only after drive(). From then on
        // it is damped like a body of the train.
        sc()._trackCartRigidbody.emplace_back(body);
        return body;
    }

    // The pointers belong to the current scene. After rt.resetScene they are stale until drive()
    // fills the struct again.
    Cab c;
};

TEST_F(SpeedControllerTest, StartUpTakesTheRouteTheTrainAndTheLocomotiveTable) {
    drive({1, 0, 0, 3, 2});
    // Mode 5 is the state before any control is used. Later tests see 1 for accelerating, 0 for
    // coasting, 2 for the brake and 3 for a change of direction.
    EXPECT_EQ(sc().ON, 5);
    EXPECT_EQ(c.throttle->maxValue, 55);
    EXPECT_EQ(sc()._maxSpeedLimitSelectedTrain, 165);
    EXPECT_FLOAT_EQ(sc().divederInterval, 3.0f);
    EXPECT_EQ(sc()._selectedJourneyTracks.size(), 84u);
    for (auto& piece : sc()._selectedJourneyTracks) {
        EXPECT_EQ(piece->acceleration->maxForce, 5);
        EXPECT_EQ(piece->acceleration->direction, ActDirection::Forward);
    }
    // Coach set 2 holds a placeholder locomotive and two coaches. The count stays at 3 with the
    // player's locomotive in front, so the locomotive replaces the placeholder and is not added to
    // it.
    ASSERT_EQ(sc()._selectedTrainCart.size(), 3u);
    EXPECT_TRUE(sc()._selectedTrainCart.front()->object().compareTag("player_engine"));
    EXPECT_EQ(sc()._engineRigidbody.get(), sc()._selectedTrainCart.front()->object().getComponent<engine::Rigidbody>());
    EXPECT_EQ(sc()._trackCartRigidbody.size(), 3u) << "the carts' guide bodies are left out";
    EXPECT_EQ(c.forward->sprite, c.lit);
    EXPECT_EQ(c.reverse->sprite, c.unlit);
    EXPECT_TRUE(sc()._speedTween && sc()._speedLimitTween);
}

struct TableCase {
    const char* name;
    Selection selection;
    float sliderMax;        // u/s
    float topSpeed;         // km/h
    // Km/h shown per u/s of the slider: top speed over slider maximum, for example 155 / 50 = 3.1
    // or 165 / 55 = 3.
    float divederInterval;
};

TEST_F(SpeedControllerTest, LocomotiveTablesSetTheThrottleAndTheSpeedometerScale) {
    const TableCase cases[] = {
        {"journey list, locomotive 1", {1, 0, 0, 1, 1}, 50, 150, 3.0f},
        {"journey list, locomotive 2", {1, 0, 0, 2, 1}, 50, 150, 3.0f},
        {"journey list, locomotive 8", {1, 0, 0, 6, 1}, 55, 165, 3.0f},
        {"quick play, locomotive 1", {1, 0, 1, 1, 1}, 50, 150, 3.0f},
        {"quick play, locomotive 2", {1, 0, 1, 2, 1}, 50, 155, 3.1f},
        {"quick play, locomotive 5", {1, 0, 1, 5, 1}, 55, 165, 3.0f},
    };
    for (const TableCase& t : cases) {
        SCOPED_TRACE(t.name);
        // Each row needs an empty scene, or the previous row's train and cab would still be there
        // beside the new ones.
        rt.resetScene("driving test", 1);
        drive(t.selection);
        EXPECT_EQ(c.throttle->maxValue, t.sliderMax);
        EXPECT_EQ(sc()._maxSpeedLimitSelectedTrain, t.topSpeed);
        EXPECT_FLOAT_EQ(sc().divederInterval, t.divederInterval);
        EXPECT_EQ(sc()._speedIncreaseRate, 0.8f) << "the first physics step raises it for speeds up to 60 u/s";
        EXPECT_EQ(sc()._breakDecreaseRate, 2.0f);
    }
}

TEST_F(SpeedControllerTest, ALocomotiveOutsideTheTablesKeepsTheScenesValues) {
    // Slot 9 lies past the built-in slots 1 to 6. No table row applies, so the scale stays at 0
    // and the slider keeps what the scene gave it.
    select({1, 0, 1, 9, 1});
    Track* start = nullptr;
    Object* line = route("Line A", kLineStart, 100, 500, &start);
    c = cab({line}, {start});
    run(0.02f);
    EXPECT_EQ(c.throttle->maxValue, 50) << "the slider keeps the scene's maximum";
    EXPECT_EQ(sc().divederInterval, 0);
}

// One slider or button action from a prepared state, then a stretch of physics steps.
struct RampCase {
    const char* name;
    float sliderBefore;  // u/s, raised from 0 before the target is set
    float targetBefore;  // u/s, on every piece
    std::function<void(Cab&)> act;
    int modeAfter;
    float seconds;        // of physics after the action
    float targetAfter;    // u/s
    float tolerance;      // u/s
    // The default of -1 lies below every target these rows end on, so the floor counts only in the
    // row that sets it.
    float atLeast = -1;   // u/s, floor of the target after the run
};

TEST_F(SpeedControllerTest, SliderModesRampTheTargetSpeedOnEveryPiece) {
    // Goes through the slider itself, so the controller picks its mode inside setValue. The mode
    // is therefore checked before any frame has run.
    auto slide = [](float v) { return [v](Cab& cab) { cab.throttle->setValue(v); }; };
    // A step is 0.02 s, so accelerating adds 0.016 u/s per step and coasting takes off 0.02. From
    // 0 to 30 takes 30 / 0.8 = 37.5 s, so 40 s is enough to reach the slider and show that the
    // target stays between 30 and 30.016. The lowering rows differ in the target: with the slider
    // at 10 and the target at 30 the train coasts, but with the slider at 20 and the target at 15
    // there is still speed to gain.
    const RampCase cases[] = {
        {"raising 0 to 30 accelerates at 0.8 u/s per second", 0, 0, slide(30), 1, 10, 8.0f, 0.02f},
        {"the target stops within one step past the slider", 0, 0, slide(30), 1, 40, 30.0f, 0.016f, 30.0f},
        {"lowering 30 to 10 at target 30 coasts down at 1 u/s per second", 30, 30, slide(10), 0, 5, 25.0f, 0.02f},
        {"lowering 30 to 20 at target 15 keeps accelerating", 30, 15, slide(20), 1, 1, 15.8f, 0.02f},
        {"coasting stops at the slider", 30, 30, slide(28), 0, 4, 28.0f, 0.021f},
    };
    for (const RampCase& r : cases) {
        SCOPED_TRACE(r.name);
        rt.resetScene("driving test", 1);
        drive({1, 0, 0, 3, 1});
        c.throttle->setValue(r.sliderBefore);
        // Set after the slider and with no frame between, so the action meets exactly this target.
        setTarget(r.targetBefore);
        r.act(c);
        EXPECT_EQ(sc().ON, r.modeAfter);
        run(r.seconds);
        EXPECT_NEAR(target(), r.targetAfter, r.tolerance);
        EXPECT_GE(target(), r.atLeast);
        expectPiecesAgree();
    }
}

TEST_F(SpeedControllerTest, CoastingDampsEveryBodyByHalfItsVelocityAndBrakingByEightTenths) {
    drive({1, 0, 0, 3, 1});
    c.throttle->setValue(30);
    setTarget(30);
    engine::Rigidbody* probe = probeBody({0, 0, 10});
    c.throttle->setValue(10);  // mode 0
    // Must follow the slider move. With the target already at 5, a slider at 10 would lie above it
    // and select accelerating, not coasting.
    setTarget(5);
    sc()._engineRigidbody->setVelocity({0, 0, 8});  // damping applies while the locomotive beats the target
    run(0.02f);
    // One step takes 10 to 9.9 here and to 9.84 under the brake below, far enough apart for the
    // tolerance of 0.001 to tell the two rates.
    EXPECT_NEAR(probe->velocity().z, 10 - 0.5f * 10 * 0.02f, 1e-3f);

    sc().PowerBreakbuttonDown();
    // Both velocities are set again, since the coasting step has already slowed the bodies.
    probe->setVelocity({0, 0, 10});
    sc()._engineRigidbody->setVelocity({0, 0, 8});
    run(0.02f);
    EXPECT_NEAR(probe->velocity().z, 10 - 0.8f * 10 * 0.02f, 1e-3f);
}

TEST_F(SpeedControllerTest, BrakeDropsTheThrottleRampsToZeroAndBuildsTheBrakes) {
    drive({1, 0, 0, 3, 1});
    c.throttle->setValue(30);
    setTarget(30);
    sc().PowerBreakbuttonDown();
    EXPECT_EQ(c.throttle->value(), 0);
    EXPECT_EQ(sc().ON, 2);
    EXPECT_TRUE(sc()._BreakON);
    EXPECT_TRUE(SoundManager::_playScratch);
    EXPECT_EQ(c.brake->sprite, c.brakeOn);
    run(5);
    EXPECT_NEAR(target(), 20, 0.03f) << "2 u/s per second";
    EXPECT_EQ(brakeForce(), 0);
    // At 2 u/s per second the remaining 20 u/s last 10 s, and the extra 0.1 s makes sure zero is
    // passed. A step is 0.04 u/s, which bounds the overshoot.
    run(10.1f);
    EXPECT_LE(target(), 0);
    EXPECT_GT(target(), -0.041f) << "at most one step below zero";
    run(1.2f);
    EXPECT_GE(brakeForce(), 10);
    EXPECT_LT(brakeForce(), 10.21f) << "it stops growing at 10";

    sc().PowerBreakbuttonDown();  // ignored while held
    EXPECT_EQ(sc().ON, 2);
    sc().PowerBreakbuttonUp();
    EXPECT_EQ(sc().ON, 0);
    EXPECT_FALSE(SoundManager::_playScratch);
    EXPECT_EQ(c.brake->sprite, c.brakeOff);
    run(1);
    EXPECT_GE(brakeForce(), 10) << "the train stays held until the throttle rises";
    expectPiecesAgree();

    setTarget(-0.03f);  // where the brake's ramp can leave it
    // Any rise from 0 will do. It selects accelerating, clears the brake force and lifts a target
    // below zero to exactly 0.
    c.throttle->setValue(5);
    EXPECT_EQ(sc().ON, 1);
    EXPECT_EQ(brakeForce(), 0) << "raising the throttle releases the brakes";
    EXPECT_EQ(target(), 0) << "and the ramp starts from a standstill, so a train on a grade does not roll back first";
}

TEST_F(SpeedControllerTest, DirectionButtonsChangeTheDriveOnlyOnARealChange) {
    drive({1, 0, 0, 3, 1});
    c.throttle->setValue(20);
    sc().ForwardButton();  // already forward
    EXPECT_EQ(sc().ON, 1);
    EXPECT_TRUE(c.throttle->enabled());
    EXPECT_EQ(c.throttle->value(), 20);
    EXPECT_EQ(c.forward->sprite, c.lit);

    sc().ReverseButton();
    EXPECT_EQ(c.forward->sprite, c.unlit);
    EXPECT_EQ(c.reverse->sprite, c.lit);
    EXPECT_EQ(sc().ON, 3);
    EXPECT_EQ(c.throttle->value(), 0);
    EXPECT_FALSE(c.throttle->enabled()) << "a direction change locks the throttle";
    for (auto& piece : sc()._selectedJourneyTracks) EXPECT_EQ(piece->acceleration->direction, ActDirection::Backward);

    // A second toggle would unlock the throttle again, so a throttle that stays locked shows that
    // the repeated press was ignored.
    sc().ReverseButton();  // no change: images only
    EXPECT_FALSE(c.throttle->enabled());
    run(1);
    EXPECT_LE(target(), 0);
    while (brakeForce() <= 7) run(0.02f);
    // One more step, because the throttle may be given back only in the step after the one that
    // took the force past 7.
    run(0.02f);
    EXPECT_TRUE(c.throttle->enabled()) << "the brakes past 7 give the throttle back";

    sc().ForwardButton();
    EXPECT_EQ(sc()._selectedJourneyTracks.front()->acceleration->direction, ActDirection::Forward);
    EXPECT_FALSE(c.throttle->enabled()) << "each change toggles the throttle";
    expectPiecesAgree();
}

TEST_F(SpeedControllerTest, OnAReverseJourneyForwardMeansAgainstThePieces) {
    // Journey 6 starts at the far end and runs towards -z, against the pieces, so the cab's
    // forward is the pieces' Backward and its reverse is their Forward.
    drive({6, 1, 0, 1, 1});
    for (auto& piece : sc()._selectedJourneyTracks) EXPECT_EQ(piece->acceleration->direction, ActDirection::Backward);
    sc().ForwardButton();
    EXPECT_NE(sc().ON, 3);
    sc().ReverseButton();
    EXPECT_EQ(sc().ON, 3);
    EXPECT_EQ(sc()._selectedJourneyTracks.front()->acceleration->direction, ActDirection::Forward);
}

TEST_F(SpeedControllerTest, AnUnknownDirectionLeavesThePiecesAlone) {
    // A stored direction of 2 is neither forward nor reverse. The button still lights its image,
    // but the mode and the pieces stay as they were.
    drive({1, 2, 0, 1, 1});
    for (auto& piece : sc()._selectedJourneyTracks) EXPECT_EQ(piece->acceleration->direction, ActDirection::Both);
    sc().ReverseButton();
    EXPECT_EQ(c.reverse->sprite, c.lit);
    EXPECT_EQ(sc().ON, 5);
    EXPECT_EQ(sc()._selectedJourneyTracks.front()->acceleration->direction, ActDirection::Both);
}

struct DisplayCase {
    const char* name;
    int mode;
    float shown;      // km/h before the frame
    float measured;   // u/s
    int limit;        // km/h
    const char* text;
    bool warning;
};

TEST_F(SpeedControllerTest, SpeedometerShowsWholeKilometresPerHourAndWarnsAboveTheLimit) {
    // The text rounds to the nearest km/h, while the warning needs a whole km/h above the limit:
    // 80.9 and 81.2 both read 81, but only the second warns. The rows after the warning also show
    // that the colours go back and the tweens stop.
    const DisplayCase cases[] = {
        {"80.9 reads 81 but is not over 80", 5, 80.9f, 27, 80, "81 km/h", false},
        {"81 is over 80", 5, 81.2f, 27, 80, "81 km/h", true},
        {"zero", 5, 0, 0, 80, "0 km/h", false},
        {"below zero", 5, -0.7f, 0, 80, "0 km/h", false},
    };
    drive({1, 0, 0, 3, 1});
    sc().setEnabled(false);  // the display only: no physics-step measurement
    for (const DisplayCase& d : cases) {
        SCOPED_TRACE(d.name);
        SpeedLimitDefined::_currentSpeedLimit = d.limit;
        // Equal limits mean no change of limit, so even the row that warns adds nothing to the
        // checkpoint count.
        SpeedLimitDefined::_previousSpeedLimit = d.limit;
        sc().ON = d.mode;
        sc()._storeMagnitude = d.shown;
        sc().EngineMagnitude = d.measured;
        sc().lateUpdate();
        EXPECT_EQ(c.speed->text, d.text);
        const engine::Color expected = d.warning ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
        EXPECT_EQ(c.speed->color, expected);
        EXPECT_EQ(c.limit->color, expected);
        EXPECT_EQ(sc()._speedTween->isPlaying(), d.warning);
        EXPECT_EQ(sc()._speedLimitTween->isPlaying(), d.warning);
        EXPECT_EQ(SpeedController::_speedCheckPointCount, 0) << "the limit has not changed";
    }
    SpeedLimitDefined::_previousSpeedLimit = 120;
    SpeedLimitDefined::_currentSpeedLimit = 80;
    sc()._storeMagnitude = 82;
    sc().lateUpdate();
    EXPECT_EQ(SpeedController::_speedCheckPointCount, 1) << "over a changed limit";
    // The limits are static and outlive the scene, so they are left equal for whatever runs next.
    SpeedLimitDefined::_previousSpeedLimit = SpeedLimitDefined::_currentSpeedLimit = 80;
}

struct RateCase {
    const char* name;
    Selection selection;
    // The scale times the increase rate: 3.0 × 0.8 = 2.4 gives 4.8 km/h after 2 s, and 3.1 × 0.8 =
    // 2.48 gives 4.96.
    float kmhPerSecond;  // the speedometer's rise while the train is faster than the shown value
};

TEST_F(SpeedControllerTest, SpeedometerRisesAtTheLocomotivesRate) {
    const RateCase cases[] = {
        {"journey list, locomotive 3", {1, 0, 0, 3, 1}, 3.0f * 0.8f},
        {"quick play, locomotive 2", {1, 0, 1, 2, 1}, 3.1f * 0.8f},
    };
    for (const RateCase& r : cases) {
        SCOPED_TRACE(r.name);
        rt.resetScene("driving test", 1);
        drive(r.selection);
        sc().setEnabled(false);  // no physics step overwrites the measured speed
        sc().ON = 1;
        // Far above what 2 s can reach, so the shown value keeps rising at its full rate
        // throughout.
        sc().EngineMagnitude = 40;  // 120 km/h measured
        sc()._storeMagnitude = 0;
        for (int frame = 0; frame < 100; ++frame) sc().lateUpdate();  // 2 s of 0.02 s frames
        EXPECT_NEAR(sc()._storeMagnitude, 2 * r.kmhPerSecond, 0.01f);
    }
}

TEST_F(SpeedControllerTest, CrashRecoveryTurnsTheTrainAndRestartsAtTwentyAfterOneSecond) {
    drive({1, 0, 0, 3, 1});
    c.throttle->setValue(30);
    setTarget(30);
    sc().ManullyZeroAllTrack();
    EXPECT_EQ(target(), 0);
    EXPECT_EQ(sc()._selectedJourneyTracks.front()->acceleration->direction, ActDirection::Backward);
    EXPECT_EQ(sc().ON, 3);
    EXPECT_FALSE(c.throttle->enabled());
    // Stops just short of the one-second delay; the next 0.2 s carry the run past it.
    run(0.9f);
    EXPECT_EQ(c.throttle->value(), 0);
    run(0.2f);
    EXPECT_EQ(c.throttle->value(), 20);
    EXPECT_EQ(sc().ON, 1);
    EXPECT_EQ(brakeForce(), 0);
    EXPECT_TRUE(c.throttle->enabled()) << "the second of direction change built the brakes past 7";
}

TEST_F(SpeedControllerTest, CrashRecoveryAlreadyInReverseOnlyRestarts) {
    drive({1, 0, 0, 3, 1});
    sc().ReverseButton();
    run(2);  // the brakes build past 7: the throttle is back
    ASSERT_TRUE(c.throttle->enabled());
    sc().ManullyZeroAllTrack();
    EXPECT_TRUE(c.throttle->enabled()) << "no change of direction, no toggle";
    run(1.1f);
    EXPECT_EQ(c.throttle->value(), 20);
    EXPECT_EQ(sc().ON, 1);
    run(5);
    const Vec3 v = sc()._engineRigidbody->velocity();
    // After the restart the target climbs for about 5 s at 0.8 u/s per second, to roughly 4 u/s.
    // The bound of 1 checks the direction and leaves room for the train to lag behind.
    EXPECT_LT(v.z, -1) << "the train moves off backwards";
}

TEST_F(SpeedControllerTest, KinematicSwitchFreezesAndReleasesTheTrain) {
    drive({1, 0, 0, 3, 1});
    sc().AllRigidbodyKinameticTrue();
    for (auto& body : sc()._trackCartRigidbody) EXPECT_TRUE(body->isKinematic());
    sc().AllRigidbodyKinameticFalse();
    for (auto& body : sc()._trackCartRigidbody) EXPECT_FALSE(body->isKinematic());
}

TEST_F(SpeedControllerTest, WithoutATrainTheCabStaysIdle) {
    select({1, 0, 0, 3, 1});
    // Capturing has to begin before the cab is built, or a message logged during its start-up
    // could be missed.
    engine::LogCapture log;
    Track* start = nullptr;
    Object* line = route("Line A", kLineStart, 100, 500, &start);
    c = cab({line}, {start}, false);
    run(0.1f);
    EXPECT_TRUE(log.contains("the cab is idle"));
    EXPECT_FALSE(sc().enabled());
    // The buttons can still be called on a disabled controller. With no train they must leave the
    // mode at 5.
    sc().PowerBreakbuttonDown();
    sc().ReverseButton();
    EXPECT_EQ(sc().ON, 5);
}

}  // namespace
}  // namespace driving_test

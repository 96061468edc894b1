/*
 * Checks the autopilot's driving decision without a scene: a list of markers and a DriveState go
 * into DrivePlan::decide, and a speed, brake, stop flag and horn come back. Marker distances run
 * along the track from the train's centre, so stops meant for its front take off frontReach while
 * platforms do not. brakingSpeed is checked against worked numbers first, because later tests use
 * it to build the speeds they expect.
 */
#include <gtest/gtest.h>

#include "game/autopilot/DrivePlan.h"

namespace {

using autopilot::DriveCommand;
using autopilot::DrivePlan;
using autopilot::DriveState;
using autopilot::Marker;
using autopilot::MarkerKind;

// u/s the plan keeps to under a limit of `kmh`.
float cruiseSpeedFor(int kmh) { return kmh / 3.0f - DrivePlan::kLimitMargin; }

// With a deceleration of 1 a stopping curve is simply the root of twice the distance. Reaction is
// 0 so that only the test for it has to count distance gone.
DriveState cruising(float speed, int limit = 120) {
    DriveState s;
    s.speed = s.shownSpeed = speed;
    s.limit = limit;
    s.deceleration = 1;
    s.frontReach = 10;
    s.reaction = 0;
    return s;
}

Marker sign(float at, int limit) { return {MarkerKind::LimitSign, at, at + 2, limit, false}; }
Marker signal(float at, bool red) { return {MarkerKind::Signal, at, at + 40, 0, red}; }
Marker platform(float begin, float end) { return {MarkerKind::Platform, begin, end, 0, false}; }

TEST(DrivePlan, BrakingSpeedIsTheSpeedThatStopsInTheDistance) {
    EXPECT_FLOAT_EQ(DrivePlan::brakingSpeed(200, 0, 1), 20);    // v² = 2 a d
    EXPECT_FLOAT_EQ(DrivePlan::brakingSpeed(0, 10, 1), 10);     // at the marker: its own speed
    EXPECT_FLOAT_EQ(DrivePlan::brakingSpeed(-50, 10, 1), 10);   // past it: still its own speed
    EXPECT_FLOAT_EQ(DrivePlan::brakingSpeed(150, 10, 1), 20);   // 100 + 2 × 150 = 400
}

TEST(DrivePlan, EachMarkerAsksForWhatItNeeds) {
    struct Case {
        const char* what;
        std::vector<Marker> ahead;
        DriveState state;
        float speed;  // u/s asked for
        bool brake;
        bool atStop;
    };
    const float cruise120 = cruiseSpeedFor(120);
    // The red signals at 420 and 100 lie on either side of the curve: before the clearance comes
    // off, the front has 410 u and 90 u, which allow about 28.6 and 13.4 u/s. A train at 25 rolls
    // on, while one at 30 must brake.
    const Case cases[] = {
        {"open line: just under the limit on the HUD", {}, cruising(30), cruise120, false, false},
        {"over the limit on the HUD: brake", {}, cruising(45), cruise120, true, false},
        {"a speedometer lagging above the limit brakes as well",
         {},
         [] {
             // The true speed of 38 is below the 40 u/s of a 120 limit, so only the shown 42 can
             // call for the brake.
             DriveState s = cruising(38);
             s.shownSpeed = 42;
             return s;
         }(),
         cruise120, true, false},
        {"a far lower sign does not slow the train yet", {sign(3000, 60)}, cruising(39), cruise120, false, false},
        // 60 km/h is 19 u/s under the margin; the curve to it ends kSignLead before the sign and the front.
        {"a near lower sign brakes to its limit before it",
         {sign(100, 60)},
         cruising(39),
         DrivePlan::brakingSpeed(100 - 10 - DrivePlan::kSignLead, 20 - DrivePlan::kLimitMargin, 1), true, false},
        {"a higher sign ahead changes nothing before it", {sign(50, 160)}, cruising(30), cruise120, false, false},
        {"a clear signal is driven through", {signal(60, false)}, cruising(30), cruise120, false, false},
        {"a red signal ahead: a braking curve to stop short of it",
         {signal(420, true)},
         cruising(25),
         DrivePlan::brakingSpeed(420 - 10 - DrivePlan::kSignalClearance, 0, 1), false, false},
        {"a red signal close ahead: brake", {signal(100, true)}, cruising(30), 
         DrivePlan::brakingSpeed(100 - 10 - DrivePlan::kSignalClearance, 0, 1), true, false},
        {"standing at a red signal: hold the brake", {signal(21, true)}, cruising(0), 0, true, true},
        {"a red signal the driver is told to ignore", 
         {signal(100, true)},
         [] {
             // Same signal and speed as the braking row above, so the flag alone turns the answer
             // into plain cruising.
             DriveState s = cruising(30);
             s.ignoreRedSignals = true;
             return s;
         }(),
         cruise120, false, false},
        {"a platform: stop with the centre at its middle",
         {platform(500, 800)},
         cruising(30),
         DrivePlan::brakingSpeed(650, 0, 1), false, false},
        {"the last metres to the middle are crept",
         {platform(-146, 154)},
         [] {
             // The middle is 4 u ahead, where this weak braking gives a curve speed of √(2 × 0.25
             // × 4) ≈ 1.41 u/s. The row expects kCreepSpeed instead, so the train keeps moving up
             // to the middle.
             DriveState s = cruising(1);
             s.deceleration = 0.25f;
             return s;
         }(),
         DrivePlan::kCreepSpeed, false, false},
        {"at the middle of the platform: hold the brake", {platform(-150, 150)}, cruising(0.5f), 0, true, true},
        {"past the middle but still inside: hold the brake", {platform(-200, 100)}, cruising(1), 0, true, true},
        {"the nearest stop counts",
         {platform(500, 800), {MarkerKind::Destination, 1000, 1200, 0, false}},
         cruising(30),
         DrivePlan::brakingSpeed(650, 0, 1), false, false},
        {"a buffer stop is stopped short of",
         {{MarkerKind::Block, 400, 401, 0, false}},
         cruising(25),
         DrivePlan::brakingSpeed(400 - 10 - DrivePlan::kBlockClearance, 0, 1), false, false},
    };
    for (const Case& c : cases) {
        const DriveCommand got = DrivePlan::decide(c.ahead, c.state);
        EXPECT_NEAR(got.speed, c.speed, 1e-3) << c.what;
        EXPECT_EQ(got.brake, c.brake) << c.what;
        EXPECT_EQ(got.atStop, c.atStop) << c.what;
    }
}

// The same 0.4 u/s above the command gives both answers, depending on whether the brake is already
// on. Without that gap the brake would flicker around the command speed.
TEST(DrivePlan, TheBrakeComesOffOnlyCloseToTheCommand) {
    DriveState s = cruising(cruiseSpeedFor(120) + 0.4f);
    EXPECT_FALSE(DrivePlan::decide({}, s).brake) << "within the band the brake stays off";
    s.braking = true;
    EXPECT_TRUE(DrivePlan::decide({}, s).brake) << "once on, it stays on until the speed is down to the command";
    s.speed = s.shownSpeed = cruiseSpeedFor(120) + 0.1f;
    EXPECT_FALSE(DrivePlan::decide({}, s).brake);
}

// The far crossing begins 1 u beyond the reach from the centre but 9 u inside it from the front,
// so silence there shows that the reach counts from the centre.
TEST(DrivePlan, TheHornSoundsForARoadCrossingCloseAhead) {
    const Marker near{MarkerKind::Crossing, DrivePlan::kHornReach - 1, DrivePlan::kHornReach + 5, 0, false};
    const Marker far{MarkerKind::Crossing, DrivePlan::kHornReach + 1, DrivePlan::kHornReach + 7, 0, false};
    EXPECT_TRUE(DrivePlan::decide({near}, cruising(30)).horn);
    EXPECT_FALSE(DrivePlan::decide({far}, cruising(30)).horn);
    EXPECT_FALSE(DrivePlan::decide({sign(50, 80)}, cruising(30)).horn);
    const DriveCommand c = DrivePlan::decide({near}, cruising(30));
    EXPECT_FLOAT_EQ(c.speed, cruiseSpeedFor(120)) << "a crossing asks for no other speed";
    EXPECT_FALSE(c.brake);
}

TEST(DrivePlan, ReactionTimeCountsAsDistanceGone) {
    DriveState s = cruising(20);
    const float without = DrivePlan::decide({signal(300, true)}, s).speed;
    // One second at 20 u/s uses up 20 u, the last distance taken off in the expected speed.
    s.reaction = 1;
    const float with = DrivePlan::decide({signal(300, true)}, s).speed;
    EXPECT_FLOAT_EQ(with, DrivePlan::brakingSpeed(300 - 10 - DrivePlan::kSignalClearance - 20, 0, 1));
    EXPECT_LT(with, without);
}

}  // namespace

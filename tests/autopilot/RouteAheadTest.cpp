// What the autopilot sees ahead on a straight line of 25 u pieces along +z, from z = -500 to 500.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/autopilot/RouteAhead.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/MidStationWait.h"
#include "game/presentation/RoadCrossingExitPoint.h"
#include "game/rules/SignalGreen.h"
#include "game/rules/SpeedLimitDefined.h"
#include "tests/track/TrackFixture.h"

namespace {

using autopilot::Marker;
using autopilot::MarkerKind;
using autopilot::RouteAhead;
using engine::Vec3;

// Tests place trigger volumes on the line first and then call lookFrom, which collects the scene
// anew before it looks along the track.
class RouteAheadTest : public track_test::TrackFixture {
protected:
    static constexpr float kPiece = 25;

    RouteAheadTest() {
        track_test::Track* previous = nullptr;
        for (int i = 0; i < 40; ++i) {
            auto* t = piece("piece " + std::to_string(i), Vec3(0, 0, -500 + kPiece * float(i)), engine::Quat(1, 0, 0, 0),
                            track_test::SimpleTransform(Vec3(0, 0, kPiece), engine::Quat(1, 0, 0, 0)));
            // Linked both ways, because the tests look towards -z as well as +z.
            if (previous) {
                previous->SetNextTrack(t);
                t->SetPrevTrack(previous);
            }
            pieces.push_back(t);
            previous = t;
        }
    }

    // A trigger volume `length` u long along the line, its centre at (x, 3, z), carrying behaviour T.
    template <class T>
    engine::Object* place(const std::string& name, float x, float z, float length, const std::string& tag = "Untagged") {
        // The box reaches 4 u to each side of x: at x = 0 it covers the line, while at 7.8 or 15.6
        // it stays clear of it.
        engine::Object* o = scene.createObject(name);
        o->setTag(tag);
        o->setPosition({x, 0, z});
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setTrigger(true);
        box->setSize({8, 6, length});
        box->setCenter({0, 3, 0});
        o->addComponent<T>();
        return o;
    }

    // The markers seen from z on the piece under it, running +z (direction 1) or -z (-1).
    std::vector<Marker> lookFrom(float z, int direction, float horizon = 2000) {
        route.collect(scene);
        // Piece i starts at -500 + 25 i, so z = -12.5 gives 487.5 / 25 = 19.5 and picks piece 19,
        // from -25 to 0. z must be at least -500 and below 500, or the index falls outside the 40
        // pieces.
        auto* under = pieces[std::size_t((z + 500) / kPiece)];
        return route.look(*under, direction, {0, 0, z}, horizon);
    }

    std::vector<track_test::Track*> pieces;
    RouteAhead route;
};

TEST_F(RouteAheadTest, ReportsWhatStandsOnTheTrackAheadNearestFirst) {
    place<SpeedLimitDefined>("60", 0, 100, 2);
    place<MidStationWait>("Platform", 0, 300, 200);
    place<LevelComplete>("Destination", 0, 460, 60);
    // The tag makes this LevelFail a Block; the untagged one in the next test is left out.
    place<LevelFail>("Buffer", 0, 490, 2, "start_fail_block");
    const auto seen = lookFrom(-12.5f, 1);
    struct Expected {
        MarkerKind kind;
        float begin, end;
    };
    // Distances count from z = -12.5, so the sign's near edge at 99 is 111.5 u ahead. The last two
    // overlap, as the buffer begins at 489 and the destination ends at 490; the one that begins
    // first comes first.
    const Expected expected[] = {{MarkerKind::LimitSign, 111.5f, 113.5f},
                                 {MarkerKind::Platform, 212.5f, 412.5f},
                                 {MarkerKind::Destination, 442.5f, 502.5f},
                                 {MarkerKind::Block, 501.5f, 503.5f}};
    // Stops the test here on a mismatch, as the loop would read past expected if more markers were
    // seen.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
        EXPECT_NEAR(seen[i].begin, expected[i].begin, 0.05f) << i;
        EXPECT_NEAR(seen[i].end, expected[i].end, 0.05f) << i;
    }
    EXPECT_EQ(seen[0].limit, 60) << "a sign shows the number it is named by";
}

TEST_F(RouteAheadTest, LeavesOutWhatIsNotOnTheWayAhead) {
    place<SpeedLimitDefined>("80", 15.6f, 100, 2);                     // beside the next track
    place<SpeedLimitDefined>("90", 0, -100, 2);                        // behind
    place<SpeedLimitDefined>("100", 0, 450, 2);                        // beyond the horizon
    place<MidStationWait>("Other Journey's Platform", 0, 200, 100)->setActive(false);
    place<SpeedLimitDefined>("Sign Without A Number", 0, 150, 2);
    place<LevelFail>("Crossing Car", 0, 250, 2);                       // a crash volume that is no block
    // The horizon of 400 is there for the sign at 450; the other objects ahead lie within it and
    // must drop out for their own reasons.
    EXPECT_TRUE(lookFrom(0, 1, 400).empty());
}

// The begin stays negative instead of being cut to 0, since DrivePlan needs both ends to find the
// middle: here (-250 + 50) / 2 = -100, already passed, where it holds the brake.
TEST_F(RouteAheadTest, ALongPlatformTheTrainStandsInIsStillSeen) {
    place<MidStationWait>("Platform", 0, -100, 300);  // from -250 to 50
    const auto seen = lookFrom(0, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].begin, -250, 0.05f);
    EXPECT_NEAR(seen[0].end, 50, 0.05f);
}

// Towards -z the edge met first is the one at -199, so the distance is 10 + 199 = 209.
TEST_F(RouteAheadTest, RunningTheOtherWayLooksTheOtherWay) {
    place<SpeedLimitDefined>("40", 0, -200, 2);
    place<SpeedLimitDefined>("120", 0, 200, 2);
    const auto seen = lookFrom(10, -1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].limit, 40);
    EXPECT_NEAR(seen[0].begin, 209, 0.05f);
}

TEST_F(RouteAheadTest, ARoadCrossingSpanningTheLineIsSeenFromEitherTrack) {
    // The zone's volume is centred between two tracks 15.6 u apart and reaches across both.
    engine::Object* zone = place<RoadCrossingExitPoint>("Crossing Zone Exit", 7.8f, 300, 6);
    // 40 u around 7.8 covers x from -12.2 to 27.8, which takes in the tracks at 0 and 15.6.
    zone->getComponent<engine::BoxCollider>()->setSize({40, 8, 6});
    place<SpeedLimitDefined>("110", 7.8f, 200, 2);  // a narrow sign at the same offset stands beside the track
    const auto seen = lookFrom(0, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, MarkerKind::Crossing);
    EXPECT_NEAR(seen[0].begin, 297, 0.05f);
}

TEST_F(RouteAheadTest, ASignalIsRedWhileItsRedLampIsLit) {
    engine::Object* signal = place<SignalGreen>("Signal Volume", 0, 320, 40);
    auto* lamp = scene.createObject("Red Lamp Lit", signal)->addComponent<engine::MeshRenderer>();
    signal->getComponent<SignalGreen>()->_redPhysical = lamp;
    auto seen = lookFrom(0, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, MarkerKind::Signal);
    EXPECT_NEAR(seen[0].begin, 300, 0.05f);
    EXPECT_TRUE(seen[0].red);
    lamp->setEnabled(false);  // the signal turned green
    // Looks again without a new collect, so the lamp has to be read at each look; a colour stored
    // by collect would still say red.
    seen = route.look(*pieces[20], 1, {0, 0, 0}, 2000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].red);
}

// The sign spans 249.75 to 250.25 and touches pieces 29 and 30, so reporting it once per piece
// would list it twice.
TEST_F(RouteAheadTest, AMarkerOnAJointIsSeenOnce) {
    place<SpeedLimitDefined>("70", 0, 250, 0.5f);  // 250 is where two pieces meet
    const auto seen = lookFrom(0, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].begin, 249.75f, 0.05f);
}

// The default horizon of 2000 u reaches far past 600, so only the end of the track at 500 can keep
// this sign out.
TEST_F(RouteAheadTest, TheWayEndsWhereTheTrackEnds) {
    place<SpeedLimitDefined>("50", 0, 600, 2);  // past the last piece, on no track
    EXPECT_TRUE(lookFrom(400, 1).empty());
}

}  // namespace

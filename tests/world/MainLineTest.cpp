/*
 * Loads the route files from the content directory and checks that their journeys, signs and
 * stations can be played as described. MainLine shares one loaded line among its tests, while
 * EveryRoute loads its file afresh for each test and runs the same rules over both routes.
 * planJourney turns a journey into a track, a start chainage and signs, which the tests hold
 * against the line's geometry, the drive time and the speed limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "tools/scenegen/JourneyPlan.h"
#include "tools/scenegen/PieceLayout.h"
#include "tools/scenegen/RouteParser.h"

using namespace railcab::world;

namespace {

// Loading and geometry are done once for the suite, so tests must leave the shared line unchanged.
// The geometry is built from the line, so it is created after it and deleted before it.
class MainLine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        line_ = new LineDef(loadRoute(RAILCAB_CONTENT_DIR "/routes/dezora-ve-ravedav.route"));
        geometry_ = new LineGeometry(*line_);
    }
    static void TearDownTestSuite() {
        delete geometry_;
        delete line_;
    }
    static const JourneyDef& journey(int n) {
        for (const JourneyDef& j : line_->journeys)
            if (j.number == n) return j;
        // An unknown number throws instead of returning a null, so a missing journey fails the
        // test that asks for it.
        throw std::runtime_error("no journey " + std::to_string(n));
    }
    static LineDef* line_;
    static LineGeometry* geometry_;
};
LineDef* MainLine::line_ = nullptr;
LineGeometry* MainLine::geometry_ = nullptr;

// Every described route: its start poses, times and signs obey the same rules.
class EveryRoute : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        line = loadRoute(std::string(RAILCAB_CONTENT_DIR "/routes/") + GetParam());
        geometry = std::make_unique<LineGeometry>(line);
    }
    // Declared before the geometry built from it, so that it is destroyed after it.
    LineDef line;
    std::unique_ptr<LineGeometry> geometry;
};

// The smaller angle between two headings in degrees, from 0 to 180, whatever turns they contain.
// For 350 and -5, fmod gives 355, which wraps to -5 and returns 5.
double headingDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::abs(d);
}

}  // namespace

TEST_F(MainLine, HoldsJourneysOneToEight) {
    // Eight journeys in which each number from 1 to 8 is found leave no room for a duplicate.
    ASSERT_EQ(line_->journeys.size(), 8u);
    for (int n = 1; n <= 8; ++n) EXPECT_NO_THROW(journey(n));
}

TEST_P(EveryRoute, EveryStartPoseLiesOnItsTrackFacingAlongIt) {
    for (const JourneyDef& j : line.journeys) {
        JourneyPlan plan = planJourney(*geometry, j);
        TrackPose on = geometry->trackPose(*plan.track, plan.startChainage);
        EXPECT_LT(glm::length(on.position - j.start), 0.5) << "journey " << j.number;
        // Track headings point towards rising chainage; a reverse journey faces the other way.
        double facing = on.heading + (j.reverse ? 180 : 0);
        EXPECT_LT(headingDifference(facing, j.yaw), 0.5) << "journey " << j.number;
        // The start piece itself passes the pose: it is cut from the same curve.
        std::vector<PiecePlan> pieces = trackPieces(*geometry, *plan.track);
        const PiecePlan& start = pieces[pieceAt(pieces, plan.startChainage)];
        EXPECT_LE(start.from, plan.startChainage);
        EXPECT_GE(start.to, plan.startChainage);
    }
}

TEST_F(MainLine, MiddleStationsMatchTheJourneyTexts) {
    // Journey number to count of stops on the way; 7 and 8 have none.
    const std::map<int, size_t> middle = {{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 3}, {6, 3}, {7, 0}, {8, 0}};
    for (const auto& [n, count] : middle) EXPECT_EQ(journey(n).stops.size(), count) << "journey " << n;
    // Journeys 1, 2, 3, 5 run forward and 4, 6 reverse on one track; 7 reverse and 8 forward on the other.
    for (int n : {1, 2, 3, 5}) EXPECT_FALSE(journey(n).reverse);
    for (int n : {4, 6, 7}) EXPECT_TRUE(journey(n).reverse);
    EXPECT_FALSE(journey(8).reverse);
    for (int n : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(journey(n).track, journey(1).track);
    EXPECT_EQ(journey(7).track, journey(8).track);
    EXPECT_NE(journey(7).track, journey(1).track);
}

TEST_P(EveryRoute, EveryJourneyFitsItsTimeWithAQuarterToSpare) {
    for (const JourneyDef& j : line.journeys) {
        JourneyPlan plan = planJourney(*geometry, j);
        double t = driveTime(plan);
        std::printf("journey %d: %.0f u, %.0f s of %.0f s\n", j.number, plan.length(), t, j.allottedTime);
        if (j.allottedTime == 0) continue;  // downloaded routes' journeys carry no time
        // The drive may use at most four fifths of the allotted time: 600 s allows 480 s.
        EXPECT_LE(t * 1.25, j.allottedTime) << "journey " << j.number << " takes " << t << " s over "
                                            << plan.length() << " u";
        // Guards against a drive time that is too good: at 53.3 u/s, 5333 u must take more than
        // 100 s.
        EXPECT_GT(t, plan.length() / (160 / 3.0)) << "journey " << j.number;  // never faster than the top speed
    }
}

TEST_P(EveryRoute, SpeedSignsChangeTheLimitAtEverySign) {
    // A sign that repeats the limit in force would freeze the limit for the rest of the level.
    for (const JourneyDef& j : line.journeys) {
        JourneyPlan plan = planJourney(*geometry, j);
        ASSERT_FALSE(plan.signs.empty()) << "journey " << j.number;
        // The limit in force before the first sign, which is therefore checked too: 80 for
        // journeys below 9, 40 from there on.
        double limit = j.number < 9 ? 80 : 40;
        for (const PlannedSign& s : plan.signs) {
            EXPECT_NE(s.limit, limit) << "journey " << j.number << " sign at " << s.chainage;
            // Each sign is compared with the one before it, so 60 and then 80 again is fine, but
            // 60 twice is not.
            limit = s.limit;
        }
    }
}

TEST_F(MainLine, StationsStandWhereTheirAnnouncementsComeFrom) {
    const std::map<int, glm::dvec3> announcement = {
        {1, {-57.7, 59.4, -68}},        {2, {69, 59.4, 3528.4}},          {3, {133.2, 59.4, 7276.9}},
        {4, {-563, 59.4, 10873}},       {5, {-57.7, 59.4, 15978.92}},     {6, {133.2, 59.4, 7276.9}},
        {7, {-57.7, 59.4, 15978.92}},
    };
    for (const auto& [number, where] : announcement) {
        const StationDef* station = nullptr;
        // The pointer stays null if the line lacks the number, which the assertion below catches.
        for (const StationDef& s : line_->stations)
            if (s.number == number) station = &s;
        ASSERT_NE(station, nullptr) << "station " << number;
        // The station stands across the whole line: its announcement point is near one of the tracks and
        // level with the platform.
        double nearest = 1e9;
        for (const TrackDef& track : line_->tracks) {
            double s = geometry_->nearestChainage(track, where);
            glm::dvec3 p = geometry_->trackPose(track, s).position;
            // Measured on the ground plane, so the height of the announcement point doesn't count.
            double d = glm::length(glm::dvec2(p.x, p.z) - glm::dvec2(where.x, where.z));
            // Only a track nearer than those before it goes on to the range check, where its
            // chainage must lie within the station, give or take 1 u.
            if (d >= nearest) continue;
            nearest = d;
            EXPECT_GE(s, station->from - 1) << "station " << number;
            EXPECT_LE(s, station->to + 1) << "station " << number;
        }
        EXPECT_LT(nearest, 45) << "station " << number;
    }
}

// Each EveryRoute test runs once per name; SetUp adds the directory.
INSTANTIATE_TEST_SUITE_P(Routes, EveryRoute, ::testing::Values("dezora-ve-ravedav.route", "mtoa_route.route"));

TEST(DownloadedRoute, HoldsJourneysNineToSixteenOnTwoTracks) {
    LineDef line = loadRoute(RAILCAB_CONTENT_DIR "/routes/mtoa_route.route");
    // These journeys continue the main line's numbering, which ends at 8.
    ASSERT_EQ(line.journeys.size(), 8u);
    for (const JourneyDef& j : line.journeys) {
        EXPECT_GE(j.number, 9);
        EXPECT_LE(j.number, 16);
        // Forward journeys keep to one track, reverse ones to the other.
        EXPECT_EQ(j.track, j.reverse ? "R" : "L") << j.number;
    }
}

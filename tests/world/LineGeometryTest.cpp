/*
 * Parses short route texts, or builds an Alignment directly, and checks the geometry against
 * closed formulas worked out by hand. The data runs from parseRoute to a LineDef, from there to a
 * LineGeometry, and then to trackPieces or branchPieces, whose pieces must join end to end and
 * stay on the described curve. hermite and worstDeviation measure the fit inside a piece, aligned
 * the joint between two. The last tests check that constructing a LineGeometry refuses branches it
 * cannot lay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/scenegen/LineGeometry.h"
#include "tools/scenegen/PieceLayout.h"
#include "tools/scenegen/RouteParser.h"

using namespace railcab::world;

namespace {

// Radians per degree: route texts and pose headings are in degrees, the trigonometric functions
// take radians.
constexpr double kDeg = M_PI / 180;

// The cubic Hermite point of a piece in its local frame, as the track evaluates it.
glm::dvec3 hermite(const PiecePlan& p, double t) {
    glm::dvec3 end(p.endPosition);
    double L = glm::length(end);
    // Both end tangents are as long as the chord times the piece's strength. A piece leaves its
    // origin along local +z and arrives along +z turned by its end rotation.
    glm::dvec3 t1(0, 0, L * p.strength);
    glm::dvec3 t2 = glm::dquat(p.endRotation) * glm::dvec3(0, 0, L * p.strength);
    double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
    double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
    // The h00 term adds nothing, since a piece starts at its own local origin.
    return h10 * t1 + h01 * end + h11 * t2 + h00 * glm::dvec3(0);
}

// Largest distance between the pieces' curves and the described track.
double worstDeviation(const LineGeometry& g, const TrackDef& track, const std::vector<PiecePlan>& pieces) {
    double worst = 0;
    for (const PiecePlan& p : pieces) {
        glm::dquat r(p.rotation);
        // Only t = 0.1 to 0.9 are measured; the ends are left to aligned.
        for (int i = 1; i < 10; ++i) {
            glm::dvec3 world = glm::dvec3(p.position) + r * hermite(p, i / 10.0);
            double best = 1e9;
            for (int k = 0; k <= 200; ++k) {
                // Samples lie 0.125 u apart on a 25 u piece, coarser than the 0.01 u allowed. That
                // works because a straight piece of strength 1 advances evenly (h10 + h01 + h11 =
                // t), so t = 0.3 falls on sample k = 60.
                double s = p.from + (p.to - p.from) * k / 200.0;
                best = std::min(best, glm::length(g.trackPose(track, s).position - world));
            }
            worst = std::max(worst, best);
        }
    }
    return worst;
}

bool aligned(const PiecePlan& a, const PiecePlan& b) {
    glm::vec3 d = pieceEnd(a) - b.position;
    glm::quat ra = pieceEndRotation(a), rb = b.rotation;
    // q and -q are the same rotation, hence the absolute value. Rounding can push the product just
    // above 1, where acos would give NaN and fail a perfect joint, hence the cap.
    float dot = std::min(1.0f, std::abs(ra.x * rb.x + ra.y * rb.y + ra.z * rb.z + ra.w * rb.w));
    // The product is the cosine of half the angle. The largest float below 1 already reads as
    // about 0.04 degrees, so the 0.1 degree limit leaves little room to be tightened.
    float angle = 2 * std::acos(dot) * 180 / float(M_PI);
    return glm::length(d) <= 0.001f && angle <= 0.1f;
}

}  // namespace

TEST(Alignment, ArcEndsWhereTheCircleSays) {
    for (double angle : {30.0, -45.0, 90.0}) {
        // The arc length must agree with radius and angle: 300 u over 30 degrees is 157.08 u. Only
        // the angle carries the sign.
        Alignment a({0, 0}, 0, {Segment{300 * std::abs(angle) * kDeg, 300, angle, {}}});
        Alignment::Point p = a.at(a.length());
        double th = angle * kDeg;
        // Turning right for a positive angle: x = R(1 - cos), z = R sin.
        EXPECT_NEAR(p.xz.x, (angle > 0 ? 1 : -1) * 300 * (1 - std::cos(th)), 1e-9) << angle;
        EXPECT_NEAR(p.xz.y, 300 * std::sin(std::abs(th)), 1e-9) << angle;
        // An Alignment point's heading is in radians, although the start heading is given in
        // degrees; TrackPose headings are in degrees.
        EXPECT_NEAR(p.heading, th, 1e-12) << angle;
    }
}

TEST(Alignment, ContinuesStraightBeyondItsEnds) {
    // Radius 0 makes a straight. Heading 90 looks along +x, so the line covers x = 5 to 15, and
    // chainage 13 gives 5 + 13 = 18.
    Alignment a({5, 5}, 90, {Segment{10, 0, 0, {}}});
    EXPECT_NEAR(a.at(-3).xz.x, 2, 1e-12);
    EXPECT_NEAR(a.at(13).xz.x, 18, 1e-12);
    EXPECT_NEAR(a.at(13).xz.y, 5, 1e-12);
}

TEST(LineGeometry, GradesAndOffsetsEaseWithoutSteps) {
    LineDef line = parseRoute("line L start=0,10,0\nstraight 1000\ngrade at=200 permille=10 easing=100\n"
                              "grade at=600 permille=0 easing=100\ntrack A\ntrack B offset=4\n"
                              "spacing B at=300 length=200 offset=10\n",
                              "t.route");
    LineGeometry g(line);
    EXPECT_DOUBLE_EQ(g.height(0), 10);
    EXPECT_NEAR(g.height(1000), 10 + 0.01 * 400, 1e-9);  // the eased grade still rises grade x length
    EXPECT_NEAR(g.slope(400), 0.01, 1e-12);
    // Easing is centred on the grade's chainage, so half of the 10 per mille is reached at 200.
    EXPECT_NEAR(g.slope(200), 0.005, 1e-12);
    const TrackDef& b = *line.track("B");
    EXPECT_DOUBLE_EQ(g.offset(b, 299), 4);
    // Unlike a grade, a spacing change begins at its chainage: it runs from 300 to 500, and
    // halfway the offset is 4 + 6 / 2 = 7.
    EXPECT_NEAR(g.offset(b, 400), 7, 1e-9);
    EXPECT_DOUBLE_EQ(g.offset(b, 600), 10);
    // Track B's heading follows its drift while the spacing changes.
    TrackPose mid = g.trackPose(b, 400);
    // A cosine ease is steepest halfway, at pi / 2 times the mean slope 6 / 200, which is 0.047 or
    // about 2.7 degrees. An even drift would give 1.7.
    EXPECT_NEAR(mid.heading, std::atan(6 * M_PI / 400) / kDeg, 1e-6);
    EXPECT_NEAR(mid.position.x, 7, 1e-9);
}

TEST(PieceLayout, ChainsJoinAndFollowTheirCurves) {
    LineDef line = parseRoute("line L start=-99.12,50.62,-450 maxpiece=25\nstraight 7000\n"
                              "curve radius=800 angle=40\nstraight 300\ncurve radius=1500 angle=-25\n"
                              "straight 9000\ngrade at=1000 permille=6\ngrade at=3000 permille=-6\n"
                              "grade at=5000 permille=0\ntrack A\ntrack B offset=15\n"
                              "spacing B at=7100 length=500 offset=40\n",
                              "t.route");
    LineGeometry g(line);
    for (const TrackDef& t : line.tracks) {
        std::vector<PiecePlan> pieces = trackPieces(g, t);
        // The line is about 17513 u long, so pieces of at most 25 u make at least 701. This keeps
        // the loop below from passing on a short list.
        ASSERT_GT(pieces.size(), 600u);
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            ASSERT_TRUE(aligned(pieces[i], pieces[i + 1])) << t.name << " join " << i;
            EXPECT_LE(pieces[i].to - pieces[i].from, 25 + 1e-9);
        }
        EXPECT_LT(worstDeviation(g, t, pieces), 0.01) << t.name;
    }
}

TEST(PieceLayout, ArcStrengthMatchesTheCircle) {
    // The turn's formula, 4 tan(a / 4) over the chord 2 sin(a / 2), is 0 / 0 at zero but tends to
    // 1.
    EXPECT_DOUBLE_EQ(arcStrength(0), 1);
    // A quarter circle: the familiar cubic factor 4/3 tan(22.5 deg) per unit radius, times 3 over the chord.
    double quarter = arcStrength(M_PI / 2);
    EXPECT_NEAR(quarter, 4 * std::tan(M_PI / 8) / std::sqrt(2.0), 1e-12);
}

TEST(PieceLayout, BranchesStartOnTheirSwitch) {
    LineDef line = parseRoute("line L start=0,0,0\nstraight 500\ntrack A\ntrack B offset=10\n"
                              "branch Y track=B at=200 ends=block\ncurve radius=300 angle=8\nstraight 100\nend\n",
                              "t.route");
    LineGeometry g(line);
    std::vector<PiecePlan> main = trackPieces(g, *line.track("B"));
    std::vector<PiecePlan> branch = branchPieces(g, line.branches[0]);
    // Just short of the switch, so that the piece ending at 200 is found and not the one starting
    // there.
    size_t approach = pieceAt(main, 199.9);
    EXPECT_DOUBLE_EQ(main[approach].to, 200);
    // The branch and the onward track must both continue from the same piece end, which needs a
    // cut in the track at the switch.
    EXPECT_TRUE(aligned(main[approach], branch.front()));
    EXPECT_TRUE(aligned(main[approach], main[approach + 1]));
    for (size_t i = 0; i + 1 < branch.size(); ++i) EXPECT_TRUE(aligned(branch[i], branch[i + 1]));
    // The curve alone moves the branch 2.92 u right of track B at x = 10; the straight after it
    // must carry it further.
    EXPECT_GT(pieceEnd(branch.back()).x, 10 + 300 * (1 - std::cos(8 * kDeg)));
}

// A passing loop: out to the left over an S-curve, along, and back in.
const char* kLoop = "line L start=0,0,0\nstraight 600\ntrack A\n"
                    "branch Y track=A at=100 ends=rejoin\ncurve radius=300 angle=-10\ncurve radius=300 angle=10\n"
                    "straight 80\ncurve radius=300 angle=10\ncurve radius=300 angle=-10\nend\n";

TEST(PieceLayout, ALoopRunsBackOntoTheStartOfATrackPiece) {
    LineDef line = parseRoute(kLoop, "t.route");
    LineGeometry g(line);
    const double back = g.rejoinChainage(line.branches[0]);
    // Each of the four arcs advances 300 sin 10 = 52.09 u along the track, so the loop comes back
    // at about 388.38.
    EXPECT_NEAR(back, 100 + 4 * 300 * std::sin(10 * kDeg) + 80, 1e-3);
    std::vector<PiecePlan> main = trackPieces(g, *line.track("A"));
    std::vector<PiecePlan> loop = branchPieces(g, line.branches[0]);
    // The small step past the joint picks the piece that starts there instead of the one that ends
    // there.
    const PiecePlan& rejoined = main[pieceAt(main, back + 1e-6)];
    EXPECT_NEAR(rejoined.from, back, 1e-9) << "the track breaks where the loop comes back";
    EXPECT_TRUE(aligned(loop.back(), rejoined));
    for (size_t i = 0; i + 1 < loop.size(); ++i) EXPECT_TRUE(aligned(loop[i], loop[i + 1]));
    // Two opposite arcs shift the loop by 2 * 300 * (1 - cos 10) = 9.12 u, and left is negative x.
    EXPECT_LT(pieceEnd(loop[loop.size() / 2]).x, -9) << "beside the track, to its left";
}

TEST(LineGeometry, ABranchThatDoesNotComeBackIsRefused) {
    struct Case {
        const char* segments;
        const char* why;
    };
    // The first branch ends about 18 u to the left. The second returns to x = 0, as 26.25 sin 10
    // makes up the 4.56 u of the first arc, but still heads 10 degrees off, so position alone
    // would accept it.
    for (const Case& c : {Case{"curve radius=300 angle=-10\nstraight 80\n", "off the track"},
                          // Back across the track, 10 degrees askew.
                          Case{"curve radius=300 angle=-10\ncurve radius=300 angle=20\nstraight 26.25\n", "at 10"}}) {
        LineDef line = parseRoute(std::string("line L start=0,0,0\nstraight 600\ntrack A\nbranch Y track=A at=100 ends=rejoin\n") +
                                      c.segments + "end\n",
                                  "t.route");
        // Parsing stays outside the try: the text itself is valid, and the refusal has to come
        // from the LineGeometry constructor.
        try {
            LineGeometry g(line);
            ADD_FAILURE() << "accepted: " << c.segments;
        } catch (const SourceError& e) {
            // The error must point at the branch statement, the fourth line of the route text.
            EXPECT_EQ(e.line, 4);
            EXPECT_NE(std::string(e.what()).find("does not rejoin track A"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST(LineGeometry, BranchOnAGradeIsRefused) {
    // Easing 0 puts the full grade in force from chainage 0, so the switch at 200 lies on the
    // slope.
    LineDef line = parseRoute("line L start=0,0,0\nstraight 500\ngrade at=0 permille=5 easing=0\ntrack A\n"
                              "branch Y track=A at=200 ends=block\nstraight 100\nend\n",
                              "t.route");
    EXPECT_THROW(LineGeometry g(line), SourceError);
}

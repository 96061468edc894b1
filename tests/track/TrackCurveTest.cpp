/*
 * Builds curves straight from a type, an end pose relative to an identity start and two tangent
 * strengths, with no scene or runtime, and checks what they answer. GetPointAt turns a fraction
 * into a pose and GetFraction turns a position back into a fraction, so several tests feed the
 * result of the first into the second. A plain chord-by-chord search serves as the reference for
 * GetFraction, and the sampled pathData is checked for position, distance and roll. The tests
 * share no curve; the last one turns the log echo off and leaves it off.
 */
#include "game/track/TrackCurve.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

using engine::Quat;
using engine::Vec3;
using Oxbrin::Track::ArgumentOutOfRange;
using Oxbrin::Track::SimpleTransform;
using Oxbrin::Track::TrackCurve;
namespace math = engine::math;

namespace {

// Tangent strength for both ends in most tests. The tangent vector is the strength times the
// start-to-end distance, so a straight 10 u piece gets tangents of about 14.14 u.
constexpr float kRoot2 = 1.4142135f;

TrackCurve straight(float length = 5, TrackCurve::CurveType type = TrackCurve::CurveType::HermiteV2) {
    return TrackCurve(type, SimpleTransform(Vec3(0, 0, length), math::identity()), kRoot2, kRoot2);
}

TEST(TrackCurve, DefaultPieceIsStraightWithIdentityRotations) {
    for (auto type : {TrackCurve::CurveType::Hermite, TrackCurve::CurveType::HermiteV2}) {
        TrackCurve c = straight(5, type);
        EXPECT_NEAR(c.Length(), 5, 1e-5f);
        // Eleven samples bound ten chords, the same split that plainFraction walks through.
        ASSERT_EQ(c.pathData.size(), 11u);
        // The limit lies a little above 1 because twenty additions of 0.05f may overshoot 1 by
        // rounding, which would drop the end point.
        for (float p = 0; p <= 1.0001f; p += 0.05f) {
            SimpleTransform pose = c.GetPointAt(p);
            EXPECT_NEAR(pose.position.x, 0, 1e-6f);
            EXPECT_NEAR(pose.position.y, 0, 1e-6f);
            EXPECT_GT(math::dot(pose.rotation, math::identity()), 0.999999f) << "at " << p;
        }
        // On a straight piece along z the stored distance is also the z coordinate, so the whole
        // pose can be rebuilt from it.
        for (const auto& entry : c.pathData) EXPECT_TRUE(entry.pos == SimpleTransform(Vec3(0, 0, entry.distance), math::identity()));
    }
}

TEST(TrackCurve, PointCurveIsRefusedNamingEnd) {
    try {
        TrackCurve c(TrackCurve::CurveType::HermiteV2, SimpleTransform(Vec3(0, 0, 1e-7f), math::identity()), kRoot2, kRoot2);
        FAIL() << "a point curve was built";
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.paramName(), "end");
        EXPECT_STREQ(e.what(), "This curve is a point. Move the start and end apart.");
    }
    // A default end pose lies on the start. Catching it as std::out_of_range shows that callers
    // need not know the track's own exception type.
    EXPECT_THROW(TrackCurve(TrackCurve::CurveType::Hermite, SimpleTransform(), 1, 1), std::out_of_range);
}

TEST(TrackCurve, FractionOfPositionsAroundTheCurve) {
    TrackCurve c = straight();
    struct Case {
        const char* what;
        Vec3 position;
        float expected;
    };
    // -1 and 2 are markers, not fractions: they mean that the nearest point is the very start or
    // the very end. The position (0, 0, -3) projects before the first chord, is clamped to
    // fraction 0 and so comes out as -1.
    const Case cases[] = {
        {"at the start", Vec3(0, 0, 0), -1},
        {"level with the start, to the side", Vec3(2, 1, 0), -1},
        {"before the start", Vec3(0, 0, -3), -1},
        {"at the end", Vec3(0, 0, 5), 2},
        {"level with the end, to the side", Vec3(-1, 0, 5), 2},
        {"beyond the end", Vec3(0.3f, 0, 9), 2},
        {"half-way", Vec3(0, 0, 2.5f), 0.5f},
        {"half-way, off to the side", Vec3(1, 0.5f, 2.5f), 0.5f},
    };
    for (const Case& k : cases) EXPECT_NEAR(c.GetFraction(k.position), k.expected, 1e-4f) << k.what;
}

TEST(TrackCurve, FractionOnACurveFindsTheNearestPoint) {
    TrackCurve c(TrackCurve::CurveType::HermiteV2, SimpleTransform(Vec3(10, 0, 10), math::euler(0, 90, 0)), kRoot2, kRoot2);
    for (float f : {0.15f, 0.37f, 0.5f, 0.81f}) {
        Vec3 onCurve = c.GetPointAt(f).position;
        float found = c.GetFraction(onCurve);
        // The nearest point of the chords differs slightly from the polynomial.
        EXPECT_NEAR(found, f, 0.01f) << "at " << f;
        // The stricter of the two bounds: the ends lie 14.1 u apart, so on average 0.01 of the
        // parameter covers more than 0.14 u of this curve.
        EXPECT_LT(glm::distance(c.GetPointAt(found).position, onCurve), 0.1f);
    }
}

TEST(TrackCurve, EquallyNearSegmentsGoToTheLowerOne) {
    // Segment from a to b and its mirror: a point on the mirror line is equally near both.
    EXPECT_FLOAT_EQ(TrackCurve::NearestPartOfSegment(Vec3(0, 0, 5), Vec3(0), Vec3(0, 0, 10)), 0.5f);
    // The projection is clamped to the segment: z = -5 would give -0.5 and becomes 0, and z = 15
    // would give 1.5 and becomes 1.
    EXPECT_FLOAT_EQ(TrackCurve::NearestPartOfSegment(Vec3(0, 0, -5), Vec3(0), Vec3(0, 0, 10)), 0);
    EXPECT_FLOAT_EQ(TrackCurve::NearestPartOfSegment(Vec3(0, 0, 15), Vec3(0), Vec3(0, 0, 10)), 1);
    EXPECT_FLOAT_EQ(TrackCurve::DistanceFromSegment(Vec3(3, 0, 5), Vec3(0), Vec3(0, 0, 10)), 3);

    // A straight piece whose start tangent points backwards: the curve runs back to z = -1.58 and then forward
    // over the same line, so a point 1 u beside z = -1 is exactly 1 u from the first chord and from the fourth.
    // The first (lower) one keeps it.
    TrackCurve fold(TrackCurve::CurveType::HermiteV2, SimpleTransform(Vec3(0, 0, 5), math::identity()), -3, 1);
    // These two guards prove that the curve really folds: z = -1 is passed on the way back before
    // 0.2 and again on the way forward before 0.4.
    ASSERT_LT(fold.GetPointAt(0.2f).position.z, -1.5f);
    ASSERT_GT(fold.GetPointAt(0.4f).position.z, -1.0f);
    // The first chord runs from z = 0 to about -1.12, so z = -1 lies about 0.89 along it and the
    // fraction is near 0.089. Taking the fourth chord would give more than 0.3.
    float f = fold.GetFraction(Vec3(1, 0, -1));
    EXPECT_GT(f, 0);
    EXPECT_LT(f, 0.1f);
}

// The nearest-fraction search written out plainly: eleven curve points, distances to each chord, the first
// strictly nearest chord wins.
float plainFraction(const TrackCurve& c, const Vec3& position) {
    Vec3 prev = c.GetPointAt(0).position;
    float best = std::numeric_limits<float>::infinity(), result = 0;
    for (int i = 0; i < 10; ++i) {
        Vec3 cur = c.GetPointAt(float(i + 1) / 10).position;
        float d = TrackCurve::DistanceFromSegment(position, prev, cur);
        if (d < best) {
            best = d;
            // The chord's index and the part along it both count in tenths: half-way along chord 3
            // is 0.3 + 0.05 = 0.35.
            result = float(i) / 10 + TrackCurve::NearestPartOfSegment(position, prev, cur) / 10;
        }
        prev = cur;
    }
    // Exact comparison works here because the part is clamped to exactly 0 or 1, and 0.9f + 0.1f
    // rounds to 1.
    return result == 0 ? -1 : (result == 1 ? 2 : result);
}

TEST(TrackCurve, FractionMatchesThePlainSearchEverywhere) {
    const TrackCurve curves[] = {
        straight(),
        TrackCurve(TrackCurve::CurveType::HermiteV2, SimpleTransform(Vec3(6, 1, 18), math::euler(0, 40, 10)), kRoot2, kRoot2),
        TrackCurve(TrackCurve::CurveType::Hermite, SimpleTransform(Vec3(-30, -2, 40), math::euler(0, -70, 0)), 1, 1),
        TrackCurve(TrackCurve::CurveType::HermiteV2, SimpleTransform(Vec3(0, 0, 5), math::identity()), -3, 1),  // folds back
    };
    for (std::size_t k = 0; k < std::size(curves); ++k) {
        const TrackCurve& c = curves[k];
        std::vector<Vec3> probes;
        for (const auto& entry : c.pathData) probes.push_back(entry.pos.position);  // the sample points themselves
        // Runs from -0.2 to 1.2 in hundredths. GetPointAt follows the polynomial outside 0..1,
        // which puts probes beyond both ends. With three side offsets and the eleven samples this
        // makes 434 probes per curve.
        for (int i = -20; i <= 120; ++i)
            for (const Vec3& side : {Vec3(0), Vec3(0.7f, 0.2f, 0), Vec3(-3, 1, 0.5f)})
                probes.push_back(c.GetPointAt(float(i) / 100).position + side);
        int ends = 0;
        for (const Vec3& p : probes) {
            float plain = plainFraction(c, p), fast = c.GetFraction(p);
            // The end markers must agree exactly, since a value just inside 0..1 would mean
            // something else to a caller. Fractions may differ by rounding.
            if (plain < 0 || plain > 1) {
                ++ends;
                EXPECT_EQ(fast, plain) << "curve " << k << " at " << math::toString(p);
            } else {
                EXPECT_NEAR(fast, plain, 1e-5f) << "curve " << k << " at " << math::toString(p);
            }
        }
        // Keeps the exact branch above from passing merely because no probe reached it.
        EXPECT_GT(ends, 20) << "the probes reach past both ends of curve " << k;
    }
}

TEST(TrackCurve, HermiteV2SpreadsTheEndRollAlongTheCurve) {
    SimpleTransform end(Vec3(0, 0, 10), math::euler(0, 0, 90));
    TrackCurve c(TrackCurve::CurveType::HermiteV2, end, kRoot2, kRoot2);
    EXPECT_TRUE(c.pathData.back().pos == end);
    // With equal strengths at both ends, sample 5 lies half-way along the length as well as the
    // parameter, so it has half of the 90 degrees.
    EXPECT_NEAR(math::signedRoll(c.pathData[5].pos.rotation), 45, 0.5f);
    EXPECT_NEAR(math::signedRoll(c.GetPointAt(0.5f).rotation), 45, 0.5f);
    // The roll follows distance along the curve, not the parameter: a quarter of the parameter lies further.
    SimpleTransform quarter = c.GetPointAt(0.25f);
    EXPECT_NEAR(math::signedRoll(quarter.rotation), 90 * quarter.position.z / c.Length(), 0.5f);
    // At a quarter of the parameter z is about 2.89 of 10 u, which gives about 26 degrees. A roll
    // that followed the parameter would be 22.5 and fail this bound.
    EXPECT_GT(math::signedRoll(quarter.rotation), 25);
    float previous = -1;
    for (std::size_t i = 1; i < c.pathData.size(); ++i) {
        float roll = math::signedRoll(c.pathData[i].pos.rotation);
        EXPECT_GT(roll, previous) << "roll grows monotonically, sample " << i;
        previous = roll;
    }
}

TEST(TrackCurve, HermiteRollsInProportionToThePercent) {
    TrackCurve c(TrackCurve::CurveType::Hermite, SimpleTransform(Vec3(0, 0, 10), math::euler(0, 0, 60)), kRoot2, kRoot2);
    EXPECT_NEAR(math::signedRoll(c.GetPointAt(0.5f).rotation), 30, 0.1f);
    EXPECT_NEAR(math::signedRoll(c.GetPointAt(1).rotation), 60, 0.1f);
}

TEST(TrackCurve, PointBeyondTheEndKeepsTheEndFrameAndFollowsThePolynomial) {
    SimpleTransform end(Vec3(0, 0, 10), math::euler(0, 0, 90));
    TrackCurve c(TrackCurve::CurveType::HermiteV2, end, kRoot2, kRoot2);
    SimpleTransform beyond = c.GetPointAt(1.2f);
    // Start-to-end distance, which scales the strengths into tangent vectors.
    float L = 10;
    // The end tangent is turned by the end rotation; a pure roll about z leaves it pointing along
    // z. At 1.2 the polynomial gives z of about 13.4.
    Vec3 expected = TrackCurve::CalcHermite(Vec3(0), Vec3(0, 0, L * kRoot2), end.position, end.rotation * Vec3(0, 0, L * kRoot2), 1.2f);
    EXPECT_NEAR(glm::distance(beyond.position, expected), 0, 1e-4f);
    EXPECT_GT(beyond.position.z, 10);
    EXPECT_NEAR(math::angle(beyond.rotation, end.rotation), 0, 0.1f);

    // Before the start the rotation is that of the first entry.
    EXPECT_NEAR(math::angle(c.GetPointAt(-0.2f).rotation, math::identity()), 0, 0.1f);
}

TEST(TrackCurve, CurvedPieceStartsAndEndsOnItsPoses) {
    SimpleTransform end(Vec3(10, 2, 10), math::euler(0, 90, 0));
    for (auto type : {TrackCurve::CurveType::Hermite, TrackCurve::CurveType::HermiteV2}) {
        TrackCurve c(type, end, kRoot2, kRoot2);
        EXPECT_TRUE(c.GetPointAt(0) == SimpleTransform::identity);
        SimpleTransform last = c.GetPointAt(1);
        EXPECT_NEAR(glm::distance(last.position, end.position), 0, 1e-4f);
        EXPECT_LT(math::angle(last.rotation, end.rotation), 2.0f);
        // A bent path must be longer than the straight line between its ends, here about 14.3 u.
        EXPECT_GT(c.Length(), glm::length(end.position));
    }
}

// Reads z as the distance along the curve, which holds just for a straight piece laid along z.
std::vector<float> intervalDistances(const TrackCurve& c, float offset, float interval) {
    std::vector<float> out;
    for (const SimpleTransform& pose : c.GetIntervals(offset, interval)) out.push_back(pose.position.z);
    return out;
}

TEST(TrackCurve, IntervalsAlongTheCurve) {
    TrackCurve c = straight();
    struct Case {
        float offset, interval;
        std::vector<float> expected;  // u from the start
    };
    // The offset is the first distance and the interval is added until the length of 5 is reached:
    // offset 1 and interval 2 give 1 and 3, and 5 is dropped. An offset past the length gives an
    // empty result.
    const Case cases[] = {
        {0, 2, {0, 2, 4}},
        {1, 2, {1, 3}},
        {0, 2.5f, {0, 2.5f}},  // a point exactly at the length is never yielded
        {0.5f, 1, {0.5f, 1.5f, 2.5f, 3.5f, 4.5f}},
        {6, 1, {}},
    };
    for (const Case& k : cases) {
        std::vector<float> got = intervalDistances(c, k.offset, k.interval);
        ASSERT_EQ(got.size(), k.expected.size()) << "offset " << k.offset << " interval " << k.interval;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], k.expected[i], 0.05f);
    }
}

TEST(TrackCurve, UnreasonableIntervalsYieldNothingAndWarn) {
    TrackCurve c = straight();
    // Keeps the expected warnings off the console; a LogCapture still records them.
    engine::Log::setEcho(false);
    // 0.001 is the largest value refused here, and 0.0011 below is accepted, so the two pin the
    // limit from both sides.
    const float values[] = {0.001f, 0, -2, std::numeric_limits<float>::quiet_NaN()};
    const char* texts[] = {"Unreasonable distanceInterval 0.001", "Unreasonable distanceInterval 0",
                           "Unreasonable distanceInterval -2", "Unreasonable distanceInterval nan"};
    for (int i = 0; i < 4; ++i) {
        // A new capture per value, so that the count of one cannot include a warning from the
        // value before.
        engine::LogCapture log;
        EXPECT_TRUE(intervalDistances(c, 0, values[i]).empty());
        EXPECT_EQ(log.count(texts[i]), 1) << texts[i];
    }
    engine::LogCapture log;
    // 5 / 0.0011 is about 4545.5, so the points run from index 0 to 4545, which makes 4546.
    EXPECT_EQ(intervalDistances(c, 0, 0.0011f).size(), 4546u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace

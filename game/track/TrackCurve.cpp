/*
 * Evaluates a Hermite track curve by parameter, by distance and by nearest point. The constructor
 * fills pathData through CalculateData(), and the other queries lean on that table: GetRotation()
 * for the up vector, GetFraction() for sample points, Intervals for turning distance into
 * parameter. Positions themselves come from the polynomial in GetMoment(), so interpolating the
 * table affects roll and spacing but doesn't flatten the path. Changing the end pose or a strength
 * calls for CalculateData() again, or table and polynomial disagree.
 */
#include "game/track/TrackCurve.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/track/TrackTypes.h"

namespace Oxbrin::Track {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

TrackCurve::TrackCurve(CurveType type, const SimpleTransform& endPose, float startStrength_, float endStrength_)
    : curveType(type), end(endPose), startStrength(startStrength_), endStrength(endStrength_) {
    // Checked before sampling, because the tangents scale with this distance and CalculateData()
    // divides by the summed length. A closed loop ending at the origin is rejected as well.
    if (glm::length(end.position) < TooSmall)
        throw ArgumentOutOfRange("end", "This curve is a point. Move the start and end apart.");
    CalculateData(-1);
}

// At t = 0 only p1 has weight and at t = 1 only p2. At t = 0.5 the weights are 0.5, 0.125, 0.5 and
// -0.125, so equal tangents cancel and the point is midway between the ends.
Vec3 TrackCurve::CalcHermite(const Vec3& p1, const Vec3& t1, const Vec3& p2, const Vec3& t2, float t) {
    float t2_ = t * t;
    float t3 = t2_ * t;
    float h00 = 2 * t3 - 3 * t2_ + 1;
    float h10 = t3 - 2 * t2_ + t;
    float h01 = -2 * t3 + 3 * t2_;
    float h11 = t3 - t2_;
    return h00 * p1 + h10 * t1 + h01 * p2 + h11 * t2;
}

TrackCurve::Moment TrackCurve::GetMoment(float percent) const {
    // Scaling both tangents by the straight distance between the ends keeps the curve's shape the
    // same at any size.
    float L = glm::length(end.position);
    Vec3 p1(0);
    Vec3 t1(0, 0, L * startStrength);
    Vec3 p2 = end.position;
    Vec3 t2 = end.rotation * Vec3(0, 0, L * endStrength);
    Moment m;
    m.pos = CalcHermite(p1, t1, p2, t2, percent);
    // The direction is a forward difference, so at percent 1 it reads the polynomial slightly
    // beyond the end. A difference shorter than 0.001 u is replaced by +Z.
    Vec3 ahead = CalcHermite(p1, t1, p2, t2, percent + 0.001f);
    m.direction = ahead - m.pos;
    if (glm::dot(m.direction, m.direction) < 0.000001f) m.direction = Vec3(0, 0, 1);
    return m;
}

void TrackCurve::CalculateData(int steps) {
    int n = steps > 0 ? steps : DistanceQuality;
    _length = 0;
    pathData.assign(std::size_t(n) + 1, PathPoint{});
    pathData[0] = PathPoint{0, 0, SimpleTransform::identity};

    // Each sample takes its up from the one before instead of the world's up, so the frame doesn't
    // flip where the track goes vertical or overhead.
    Vec3 up = math::kUp;
    for (int i = 1; i <= n; ++i) {
        float fraction = float(i) / float(n);
        Moment m = GetMoment(fraction);
        _length += glm::distance(pathData[i - 1].pos.position, m.pos);
        Quat r = math::lookRotation(m.direction, up);
        pathData[i] = PathPoint{fraction, _length, SimpleTransform(m.pos, r)};
        up = r * math::kUp;
    }

    // The carried frame ends rolled against the end pose; spread that roll along the curve by distance.
    Quat mismatch = glm::inverse(end.rotation) * pathData[n].pos.rotation;
    // Needs the finished _length, hence a second pass. With a mismatch of 30°, a sample at half
    // the distance is turned back by 15° about its own forward axis.
    float a = math::signedRoll(mismatch);
    for (int i = 1; i < n; ++i) {
        Quat& r = pathData[i].pos.rotation;
        r = math::angleAxis(-a * pathData[i].distance / _length, r * math::kForward) * r;
    }
    // Stored exactly, so that rounding in the carried frame can't leave a gap in rotation at the
    // joint.
    pathData[n].pos = end;
}

Quat TrackCurve::GetRotation(const Moment& moment, float percent) const {
    // This type ignores the table: it looks along the curve with the world's up and adds the end
    // pose's roll in proportion to percent.
    if (curveType == CurveType::Hermite)
        return math::lookRotation(moment.direction, math::kUp) *
               math::angleAxis(math::signedRoll(end.rotation) * percent, math::kForward);

    Quat r;
    std::size_t count = pathData.size();
    if (count < 2 || percent <= pathData[1].fraction) {
        const PathPoint& prev = pathData[0];
        const PathPoint& next = pathData[count < 2 ? 0 : 1];
        float span = next.fraction - prev.fraction;
        r = span > 0 ? math::slerp(prev.pos.rotation, next.pos.rotation, (percent - prev.fraction) / span) : prev.pos.rotation;
    } else {
        // Finds the first entry at or beyond percent. For 0.25 in an 11-entry table that is entry
        // 3, and the blend runs halfway from entry 2 (0.2) to entry 3 (0.3). Beyond the last entry
        // its rotation is held.
        std::size_t k = 2;
        while (k < count && pathData[k].fraction < percent) ++k;
        if (k == count) {
            r = pathData[count - 1].pos.rotation;
        } else {
            const PathPoint& prev = pathData[k - 1];
            const PathPoint& next = pathData[k];
            r = math::slerp(prev.pos.rotation, next.pos.rotation, (percent - prev.fraction) / (next.fraction - prev.fraction));
        }
    }
    // Only the up vector is taken from the table; forward follows the exact direction, so the pose
    // stays tangent to the curve between samples.
    Vec3 up = r * math::kUp;
    if (glm::dot(moment.direction, moment.direction) < 0.000001f || glm::dot(up, up) < 0.000001f)
        return math::identity();
    return math::lookRotation(moment.direction, up);
}

SimpleTransform TrackCurve::GetPointAt(float percent) const {
    Moment m = GetMoment(percent);
    return SimpleTransform(m.pos, GetRotation(m, percent));
}

// For a = (0, 0, 0), b = (0, 0, 4) and point (3, 0, 1) the projection is (0, 0, 1) and the part
// 0.25. Projections outside the segment are clamped to its ends.
float TrackCurve::NearestPartOfSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    Vec3 proj = math::project(point - a, ab);
    if (glm::dot(proj, ab) <= 0) return 0;
    if (glm::dot(proj, proj) > glm::dot(ab, ab)) return 1;
    return glm::length(proj) / glm::length(ab);
}

float TrackCurve::DistanceFromSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
    float part = NearestPartOfSegment(point, a, b);
    return glm::distance(point, a + (b - a) * part);
}

float TrackCurve::GetFraction(const Vec3& position) const {
    // The sample table holds the curve's points at every tenth of it, so the search reads them instead of
    // evaluating the curve again. A table made with another step count does not, and is not used.
    constexpr int kSegments = 10;
    const bool tabled = pathData.size() == std::size_t(kSegments) + 1;
    auto pointAt = [&](int i) {
        return tabled ? pathData[std::size_t(i)].pos.position : GetMoment(float(i) / float(kSegments)).pos;
    };
    // Segments are compared by squared distance to a cheap nearest point; the winner's part along its segment
    // is then measured exactly as NearestPartOfSegment does, so results at the ends (-1, 2) never change.
    Vec3 prev = pointAt(0);
    float best = std::numeric_limits<float>::infinity();
    int bestSegment = 0;
    for (int i = 0; i < kSegments; ++i) {
        Vec3 cur = pointAt(i + 1);
        Vec3 ab = cur - prev;
        float along = glm::dot(position - prev, ab);
        float lengthSquared = glm::dot(ab, ab);
        // A segment of zero length has along = 0 and takes the first branch, so the division never
        // sees a zero.
        float part = along <= 0 ? 0 : (along >= lengthSquared ? 1 : along / lengthSquared);
        Vec3 offset = position - (prev + ab * part);
        float d = glm::dot(offset, offset);
        if (d < best) {
            best = d;
            bestSegment = i;
        }
        prev = cur;
    }
    float part = NearestPartOfSegment(position, pointAt(bestSegment), pointAt(bestSegment + 1));
    // Segment 3 with part 0.5 gives 0.3 + 0.05 = 0.35.
    float result = float(bestSegment) / float(kSegments) + part / float(kSegments);
    if (result == 0) return -1;
    if (result == 1) return 2;
    return result;
}

TrackCurve::Intervals TrackCurve::GetIntervals(float offset, float interval) const {
    // An interval of zero or less would keep next() from advancing. The returned sequence holds a
    // pointer to this curve, which must outlive it and keep its table unchanged meanwhile.
    bool unreasonable = std::isnan(interval) || interval <= 0.001f;
    if (unreasonable) engine::Log::warning("Unreasonable distanceInterval " + formatNumber(interval));
    return Intervals(this, offset, interval, unreasonable);
}

bool TrackCurve::Intervals::next(SimpleTransform& out) {
    const auto& table = curve_->pathData;
    while (!ended_ && k_ < table.size()) {
        const PathPoint& entry = table[k_];
        if (position_ < entry.distance) {
            // Distance becomes parameter linearly within one table span: between 2 u at 0.2 and 3
            // u at 0.3, position 2.25 gives 0.225. The clamp puts a negative offset at the start.
            // k_ is left as it is, since the next pose may fall in the same span.
            float t = math::clamp01((position_ - lastDistance_) / (entry.distance - lastDistance_));
            out = curve_->GetPointAt(lastFraction_ + (entry.fraction - lastFraction_) * t);
            position_ += interval_;
            return true;
        }
        lastFraction_ = entry.fraction;
        lastDistance_ = entry.distance;
        ++k_;
    }
    ended_ = true;
    return false;
}

}  // namespace Oxbrin::Track

#pragma once
// The geometry of one track piece in the piece's local frame: a Hermite curve from the origin (facing +Z,
// identity rotation) to `end`, sampled once into an 11-entry table that carries the up vector along the
// curve and spreads the roll mismatch with the end pose in proportion to distance.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/track/SimpleTransform.h"

namespace Oxbrin::Track {

// A bad argument, with the name of the argument at fault (the curve's "end" when it is a point).
class ArgumentOutOfRange : public std::out_of_range {
public:
    ArgumentOutOfRange(std::string paramName, const std::string& message)
        : std::out_of_range(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

class TrackCurve {
public:
    enum class CurveType { Hermite = 2, HermiteV2 = 3 };

    struct PathPoint {
        float fraction = 0;      // curve parameter 0..1
        float distance = 0;      // u, chord-length distance from the start
        SimpleTransform pos;     // pose on the curve
    };
    struct Moment {
        engine::Vec3 pos{0};
        engine::Vec3 direction{0, 0, 1};  // not normalised
    };

    // The poses at arc-length spacing along the curve, computed one at a time (see GetIntervals).
    class Intervals {
    public:
        // Writes the next pose; false once the sample table is exhausted.
        bool next(SimpleTransform& out);

        struct Sentinel {};
        class Iterator {
        public:
            explicit Iterator(Intervals* seq) : seq_(seq) { advance(); }
            const SimpleTransform& operator*() const { return current_; }
            Iterator& operator++() {
                advance();
                return *this;
            }
            bool operator==(Sentinel) const { return done_; }

        private:
            void advance() { done_ = !seq_->next(current_); }
            Intervals* seq_;
            SimpleTransform current_;
            bool done_ = false;
        };
        Iterator begin() { return Iterator(this); }
        Sentinel end() const { return {}; }

    private:
        friend class TrackCurve;
        Intervals(const TrackCurve* curve, float offset, float interval, bool empty)
            : curve_(curve), position_(offset), interval_(interval), ended_(empty) {}
        const TrackCurve* curve_;
        float position_;  // u along the curve
        float interval_;  // u
        std::size_t k_ = 1;
        float lastFraction_ = 0;
        float lastDistance_ = 0;  // u
        bool ended_;
    };

    static constexpr int DistanceQuality = 10;  // samples when none are asked for
    static constexpr float TooSmall = 0.000001f;
    static constexpr float sqrt2 = 1.4142135f;

    CurveType curveType = CurveType::HermiteV2;
    SimpleTransform end;            // end pose, local frame
    float startStrength = sqrt2;    // tangent strength factors
    float endStrength = sqrt2;
    std::vector<PathPoint> pathData;
    float _length = 0;              // u, sum of the sample chords

    // Throws ArgumentOutOfRange naming "end" when end lies on the start: that curve is a point.
    TrackCurve(CurveType curveType, const SimpleTransform& end, float startStrength, float endStrength);

    float Length() const { return _length; }
    // Pose at curve parameter percent (not clamped: beyond 1 the position follows the polynomial on).
    SimpleTransform GetPointAt(float percent) const;
    // Parameter of the curve point nearest to position (local frame): -1 at or before the start, 2 at or
    // beyond the end, else in (0, 1).
    float GetFraction(const engine::Vec3& position) const;
    // Poses at distances offset, offset + interval, ... along the curve, short of its length. An interval
    // of 0.001 u or less (or NaN) logs a warning and yields nothing.
    Intervals GetIntervals(float offset, float interval) const;

    Moment GetMoment(float percent) const;
    engine::Quat GetRotation(const Moment& moment, float percent) const;
    void CalculateData(int steps);

    static engine::Vec3 CalcHermite(const engine::Vec3& p1, const engine::Vec3& t1, const engine::Vec3& p2,
                                    const engine::Vec3& t2, float percent);
    // Part (0..1) along segment a-b of the point nearest to point.
    static float NearestPartOfSegment(const engine::Vec3& point, const engine::Vec3& a, const engine::Vec3& b);
    static float DistanceFromSegment(const engine::Vec3& point, const engine::Vec3& a, const engine::Vec3& b);
};

}  // namespace Oxbrin::Track

/*
 * Turns scene objects into a sorted list of markers with distances along the track. collect must
 * run first, since look reads only what it stored; look then asks way for the pieces behind and
 * ahead of the locomotive and lets locate test the stored objects against them. Distances share
 * one scale: 0 is the locomotive's position, negative is behind it, and a stretch's entry carries
 * that scale from piece to piece.
 */
#include "game/autopilot/RouteAhead.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/MidStationWait.h"
#include "game/presentation/RoadCrossingExitPoint.h"
#include "game/rules/SignalGreen.h"
#include "game/rules/SpeedLimitDefined.h"
#include "game/track/Track.h"

using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCurve;

namespace autopilot {
namespace {

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

engine::Vec3 startOf(const Track& t) { return t.object().position(); }
engine::Vec3 endOf(const Track& t) { return t.TrackAbsoluteEnd().position; }
float lengthOf(Track& t) { return t.IsPoint() ? 0 : t.Length(); }

// The way the train runs over `piece`, entering it at the world point `at`: +1 from its start.
int directionFrom(const Track& piece, const engine::Vec3& at) {
    // The nearer end is taken as the entry; a tie counts as the start.
    return glm::distance(startOf(piece), at) <= glm::distance(endOf(piece), at) ? 1 : -1;
}

// u along `t`'s curve from its start to parameter f: the parameter is not proportional to the length on
// every curve, so the length is summed over short chords.
float lengthTo(Track& t, float f) {
    constexpr int kChords = 8;
    const TrackCurve& curve = t.Curve();
    float sum = 0;
    engine::Vec3 previous = curve.GetPointAt(0).position;
    for (int i = 1; i <= kChords; ++i) {
        const engine::Vec3 p = curve.GetPointAt(f * float(i) / kChords).position;
        sum += glm::distance(previous, p);
        previous = p;
    }
    return sum;
}

// The number a sign shows, from its object's name; 0 when the name is no whole number.
int signNumber(const std::string& name) {
    int n = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // Parsing stops at the first character that is no digit, so "60 (1)" leaves ptr short of the
    // end and gives 0; overflow, zero and negative numbers give 0 too.
    return ec == std::errc() && ptr == name.data() + name.size() && n > 0 ? n : 0;
}

}  // namespace

void RouteAhead::add(MarkerKind kind, engine::Object& object, int limit, engine::MeshRenderer* redLamp) {
    placed_.push_back({kind, &object, object.getComponent<engine::BoxCollider>(), redLamp, limit});
}

void RouteAhead::collect(engine::Scene& scene) {
    placed_.clear();
    for (auto* sign : scene.findComponents<SpeedLimitDefined>(true))
        if (int limit = signNumber(sign->object().name())) add(MarkerKind::LimitSign, sign->object(), limit);
    for (auto* platform : scene.findComponents<MidStationWait>(true)) add(MarkerKind::Platform, platform->object());
    for (auto* destination : scene.findComponents<LevelComplete>(true))
        add(MarkerKind::Destination, destination->object());
    for (auto* signal : scene.findComponents<SignalGreen>(true))
        add(MarkerKind::Signal, signal->object(), 0, signal->_redPhysical.get());
    for (auto* crash : scene.findComponents<LevelFail>(true))
        if (crash->object().compareTag("start_fail_block")) add(MarkerKind::Block, crash->object());
    for (auto* exit : scene.findComponents<RoadCrossingExitPoint>(true)) add(MarkerKind::Crossing, exit->object());
}

std::vector<RouteAhead::Stretch> RouteAhead::way(Track& piece, int direction, const engine::Vec3& position,
                                                 float horizon) {
    const float length = lengthOf(piece);
    const float f = piece.IsPoint() ? 0 : std::clamp(piece.Curve().GetFraction(piece.ToLocal(position)), 0.0f, 1.0f);
    const float fromStart = piece.IsPoint() ? 0 : lengthTo(piece, f);
    // On a 100 u piece with the locomotive 30 u from its start, direction +1 gives 30 and -1 gives
    // 70; the entry then becomes -30 or -70.
    const float here = direction > 0 ? fromStart : length - fromStart;  // u from where the train entered the piece

    // Behind: the pieces the train came over, back to kLookBehind.
    std::vector<Stretch> behind;
    Stretch s{&piece, direction, -here, piece.Centeroid(), 0.5f * piece.Distance()};
    for (int n = 0; n < kMaxPieces && s.entry > -kLookBehind; ++n) {
        const engine::Vec3 entryPoint = s.direction > 0 ? startOf(*s.piece) : endOf(*s.piece);
        Track* back = s.direction > 0 ? s.piece->PrevTrack() : s.piece->NextTrack();
        if (!back) break;
        // The piece behind is left at the point where this one was entered.
        int d = -directionFrom(*back, entryPoint);
        // Stepping back subtracts the length: from an entry of -30, a 50 u piece behind gets -80.
        s = {back, d, s.entry - lengthOf(*back), back->Centeroid(), 0.5f * back->Distance()};
        behind.push_back(s);
    }
    // The walk back collected the nearest piece first; reversing it puts the whole way in travel
    // order.
    std::vector<Stretch> out(behind.rbegin(), behind.rend());

    // Ahead: as the pieces are linked now, up to the horizon.
    s = {&piece, direction, -here, piece.Centeroid(), 0.5f * piece.Distance()};
    out.push_back(s);
    for (int n = 0; n < kMaxPieces; ++n) {
        const float exit = s.entry + lengthOf(*s.piece);
        if (exit > horizon) break;
        const engine::Vec3 exitPoint = s.direction > 0 ? endOf(*s.piece) : startOf(*s.piece);
        Track* next = s.direction > 0 ? s.piece->NextTrack() : s.piece->PrevTrack();
        if (!next) break;
        s = {next, directionFrom(*next, exitPoint), exit, next->Centeroid(), 0.5f * next->Distance()};
        out.push_back(s);
    }
    return out;
}

float RouteAhead::extentAlong(const Placed& p, const engine::Vec3& direction) {
    const engine::Vec3 half = 0.5f * p.volume->size() * p.object->lossyScale();
    const engine::Object& o = *p.object;
    // Each half side counts by how far it leans along the direction: a box 4 u wide and 40 u long
    // gives 20 along its length and 2 across it.
    return std::abs(glm::dot(direction, o.right())) * half.x + std::abs(glm::dot(direction, o.up())) * half.y +
           std::abs(glm::dot(direction, o.forward())) * half.z;
}

bool RouteAhead::locate(const Seen& seen, const Stretch& s, Marker& m) {
    Track& t = *s.piece;
    if (t.IsPoint()) return false;
    const Placed& p = *seen.placed;
    const engine::Vec3& centre = seen.centre;
    // A coarse circle test comes first, so the curve is consulted only for markers near the piece.
    if (flatDistance(centre, s.middle) > s.halfSpan + kLateral + seen.spread) return false;
    const engine::Vec3 local = t.ToLocal(centre);
    float f = t.Curve().GetFraction(local);
    // A marker right at a joint belongs to either piece.
    if (f < 0) f = local.z >= -kJoint ? 0 : -1;
    // Distance past the end is measured along the end's own heading, since the curve may have
    // turned away from local z by then.
    if (f > 1) {
        const auto end = t.TrackEnd();
        f = glm::dot(local - end.position, end.forward()) <= kJoint ? 1 : -1;
    }
    // -1 stands for off the piece, so it must be caught before f is used to look up a point on the
    // curve.
    if (f < 0) return false;
    const auto point = t.Curve().GetPointAt(f);
    const engine::Vec3 tangent = t.object().rotation() * point.rotation * engine::math::kForward;
    // A road crossing's zone spans the whole line: it is on this track if its volume reaches across it.
    const float reach = p.kind == MarkerKind::Crossing && p.volume
                            ? extentAlong(p, glm::normalize(glm::vec3(tangent.z, 0, -tangent.x)))
                            : kLateral;
    // A narrow crossing still gets kLateral, so the volume's reach can only widen the test.
    if (flatDistance(centre, t.ToWorld(point.position)) > std::max(kLateral, reach)) return false;

    const float fromStart = lengthTo(t, f);
    // Run from end to start, the distance counts from the far end: entry 200 on a 100 u piece with
    // fromStart 30 gives 270, against 230 the other way.
    const float along = s.entry + (s.direction > 0 ? fromStart : t.Length() - fromStart);
    const float extent = p.volume ? extentAlong(p, tangent) : 0;
    m.kind = p.kind;
    m.begin = along - extent;
    m.end = along + extent;
    m.limit = p.limit;
    // Read at each call, so a signal that changes after collect is seen as it is now; a marker
    // without a lamp is not red.
    m.red = p.redLamp && p.redLamp->isActiveAndEnabled();
    return true;
}

std::vector<Marker> RouteAhead::look(Track& piece, int direction, const engine::Vec3& position, float horizon) {
    std::vector<Marker> seen;
    const std::vector<Stretch> stretches = way(piece, direction, position, horizon);
    for (const Placed& p : placed_) {
        // Switched-off objects are skipped here and not in collect, because they may be switched
        // on later.
        if (!p.object || !p.object->activeInHierarchy()) continue;
        const Seen here{&p, p.volume ? p.volume->worldCenter() : p.object->position(),
                        p.volume ? glm::length(0.5f * p.volume->size() * p.object->lossyScale()) : 0};
        for (const Stretch& s : stretches) {
            Marker m;
            if (!locate(here, s, m)) continue;
            // A platform from -50 to 30 is kept; one that ends at 0 or behind is dropped.
            if (m.end > 0 && m.begin <= horizon) seen.push_back(m);
            // The first stretch that accepts the marker wins, so one at a joint, which both pieces
            // may claim, is reported once.
            break;
        }
    }
    std::sort(seen.begin(), seen.end(), [](const Marker& a, const Marker& b) { return a.begin < b.begin; });
    return seen;
}

}  // namespace autopilot

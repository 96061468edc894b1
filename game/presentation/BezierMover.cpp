/*
 * Walks an object along a smooth closed curve at constant speed. Plot turns a loop parameter into
 * a point; Move searches for the parameter whose point lies one step away from the walker, stores
 * it in time and places the object there. Each update continues from the stored time.
 */
#include "game/presentation/BezierMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/presentation/AIWayPoints.h"
#include "game/presentation/PeopleAnimationController.h"

namespace {

engine::Vec3 unit(const engine::Vec3& v) {
    const float n = glm::length(v);
    return n > 1e-6f ? v / n : engine::Vec3(0);
}

}  // namespace

void BezierMover::start() {
    if (waypointscontainer) _loop = waypointscontainer->getComponent<AIWayPoints>();
    if (auto* character = object().getComponent<PeopleAnimationController>())
        character->charState = PeopleAnimationController::kWalking;
}

engine::Vec3 BezierMover::Plot(float t) const {
    const AIWayPoints* loop = _loop.get();
    const int n = loop ? int(loop->waypoints.size()) : 0;
    if (n == 0) return object().position();
    auto point = [&](int k) {
        const auto& w = loop->waypoints[size_t(((k % n) + n) % n)];
        return w ? w->position() : object().position();
    };
    // The handle runs along the difference of the unit directions to both neighbours, so the curve
    // passes the corner without a kink: previous (-5,0,0), here (0,0,0) and next (0,0,5) give
    // about (0.71,0,0.71).
    auto tangent = [&](int k) { return unit(unit(point(k + 1) - point(k)) - unit(point(k - 1) - point(k))); };
    const float whole = std::floor(t);
    // Wraps the endless parameter: with 4 waypoints, t = 5.25 gives waypoint 1 and u = 0.25.
    const int i = int(std::fmod(whole, float(n)));
    const float u = std::clamp(t - whole, 0.0f, 1.0f);
    const engine::Vec3 p0 = point(i), p3 = point(i + 1);
    const engine::Vec3 p1 = p0 + tangent(i) * tangentLengths, p2 = p3 - tangent(i + 1) * tangentLengths;
    const float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

void BezierMover::Move(float dt) {
    const engine::Vec3 here = object().position();
    const float step = speed * dt;
    float lo = time, hi = time + 1;
    // Equal parameter steps cover unequal distances, so the step is found by bisection, about 14
    // halvings from a range of 1. One call therefore advances by at most one segment.
    while (hi - lo > 0.0001f) {
        const float mid = (lo + hi) / 2;
        // Far round the loop floats are coarser than the tolerance: stop where halving no longer moves.
        if (mid <= lo || mid >= hi) break;
        const engine::Vec3 d = Plot(mid) - here;
        if (glm::dot(d, d) > step * step) hi = mid;
        else lo = mid;
    }
    time = (lo + hi) / 2;
    object().setPosition(Plot(time));
    const engine::Vec3 ahead = Plot(time + 0.001f) - Plot(time);
    // Points that coincide give no direction, so the old rotation stays.
    if (glm::dot(ahead, ahead) > 1e-12f) object().setRotation(engine::math::lookRotation(ahead));
}

void BezierMover::update() { Move(engine::Time::deltaTime()); }

/*
 * Turns a journey's definition into distances along its track and estimates how long driving them
 * takes. planJourney resolves the stops first, because the last stop's distance bounds which signs
 * count, and driveTime then steps a simulated train through the result. Both work in distance
 * travelled from the start, so rising and falling chainage share the same code.
 */
#include "tools/scenegen/JourneyPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace railcab::world {

double JourneyPlan::length() const { return stops.empty() ? 0 : distanceTo(stops.back().chainage); }

namespace {

// The margin is taken back from the platform end the train reaches last: with a platform from 100
// to 300 and a margin of 15, a forward train stands at 285 and a reverse one at 115.
double stopChainage(const StationDef& s, double direction, const DriveModel& model) {
    return direction > 0 ? s.to - model.stopMargin : s.from + model.stopMargin;
}

[[noreturn]] void fail(const JourneyDef& j, const std::string& message) {
    throw SourceError(j.where.file, j.where.line, "journey " + std::to_string(j.number) + ": " + message);
}

}  // namespace

JourneyPlan planJourney(const LineGeometry& geometry, const JourneyDef& journey, const DriveModel& model) {
    const LineDef& line = geometry.line();
    JourneyPlan plan;
    // The plan keeps a pointer, and driveTime reads the journey's number through it, so the
    // journey must outlive the plan.
    plan.journey = &journey;
    plan.track = line.track(journey.track);
    if (!plan.track) fail(journey, "no track '" + journey.track + "'");
    plan.direction = journey.reverse ? -1 : 1;
    plan.startChainage = geometry.nearestChainage(*plan.track, journey.start);
    std::vector<std::string> ids = journey.stops;
    ids.push_back(journey.destination);
    double last = 0;
    for (const std::string& id : ids) {
        const StationDef* st = line.station(id);
        PlannedStop stop{st, stopChainage(*st, plan.direction, model)};
        double d = plan.distanceTo(stop.chainage);
        // With `last` starting at 0, this rejects a stop at or behind the start as well as a
        // repeated or misordered one, so the planned distances strictly rise.
        if (d <= last) fail(journey, "station " + id + " does not lie ahead of the previous stop");
        last = d;
        plan.stops.push_back(stop);
    }
    for (const ItemDef& item : line.items) {
        if (item.kind != "sign" || item.track != journey.track) continue;
        auto group = item.values.find("group");
        if (group == item.values.end()) continue;
        if (group->second != "all" && group->second != std::to_string(journey.group)) continue;
        double d = plan.distanceTo(item.at);
        if (d <= 0 || d > last) continue;
        plan.signs.push_back({&item, item.at, std::stod(item.values.at("limit"))});
    }
    // driveTime's limitAt takes the last limit at or before x in list order, so signs must stand
    // in travel order; in reverse that is falling chainage.
    std::sort(plan.signs.begin(), plan.signs.end(),
              [&](const PlannedSign& a, const PlannedSign& b) { return plan.distanceTo(a.chainage) < plan.distanceTo(b.chainage); });
    return plan;
}

double driveTime(const JourneyPlan& plan, const DriveModel& model) {
    struct Limit {
        double at;     // u from the start
        double speed;  // u/s from there on
    };
    double startLimit = plan.journey->number < 9 ? model.startLimit : model.downloadedStartLimit;
    std::vector<Limit> limits{{0, startLimit / 3}};
    for (const PlannedSign& s : plan.signs) limits.push_back({plan.distanceTo(s.chainage), s.limit / 3});
    std::vector<double> stops;
    for (const PlannedStop& s : plan.stops) stops.push_back(plan.distanceTo(s.chainage));

    auto limitAt = [&](double x) {
        double v = limits.front().speed;
        for (const Limit& l : limits)
            if (l.at <= x) v = l.speed;
        return v;
    };
    // The fastest speed at x from which the train can still meet every constraint ahead.
    auto allowed = [&](double x, size_t nextStop) {
        double v = limitAt(x);
        // Slowing from v to w over d units needs v * v = w * w + 2 * braking * d. For a stop w is
        // 0: 50 u ahead, braking at 2 allows sqrt(200), about 14.1 u/s.
        for (const Limit& l : limits)
            if (l.at > x) v = std::min(v, std::sqrt(l.speed * l.speed + 2 * model.braking * (l.at - x)));
        if (nextStop < stops.size()) v = std::min(v, std::sqrt(2 * model.braking * std::max(0.0, stops[nextStop] - x)));
        return v;
    };

    const double dt = 0.02;  // s, the physics step
    double x = 0, v = 0, t = 0;
    size_t next = 0;
    while (next < stops.size()) {
        double target = allowed(x, next);
        v = std::min(v + model.acceleration * dt, target);
        x += v * dt;
        t += dt;
        // The permitted speed shrinks towards 0 near the stop, so the steps do too; the tolerance
        // ends that crawl, and setting x to the stop keeps the error from carrying over.
        bool arrived = stops[next] - x < 0.5 || (v < 0.05 && stops[next] - x < 2);
        if (!arrived && v <= 1e-6 && target <= 1e-6) arrived = true;
        if (!arrived) continue;
        x = stops[next];
        v = 0;
        // Dwell is added only when another stop follows, so standing at the destination is not
        // counted.
        if (++next < stops.size()) t += model.dwell;
        if (t > 1e6) return std::numeric_limits<double>::infinity();
    }
    return t;
}

}  // namespace railcab::world

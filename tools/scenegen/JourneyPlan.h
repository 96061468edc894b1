#pragma once
// What a journey meets along its track, in travel order: where it starts, where it must stop, which speed
// signs it passes; and how long it takes when driven at the signed limits with the train's own acceleration
// and braking and the stations' dwell. The scene tool places markers from it; the tests check that every
// journey fits its allotted time.
#include <string>
#include <vector>

#include "tools/scenegen/LineGeometry.h"

namespace railcab::world {

struct DriveModel {
    double startLimit = 80;            // km/h in force when a built-in journey (1-8) starts
    double downloadedStartLimit = 40;  // km/h when a downloaded route's journey (9 and up) starts
    double acceleration = 0.8;  // u/s^2, the throttle's ramp
    double braking = 2.0;       // u/s^2, the brake's ramp
    double dwell = 5;           // s standing at each middle station
    double stopMargin = 15;     // u from the platform's far end to where the locomotive stops
};

struct PlannedStop {
    const StationDef* station = nullptr;
    double chainage = 0;  // where the locomotive stands, u
};

struct PlannedSign {
    const ItemDef* item = nullptr;
    double chainage = 0;
    double limit = 0;  // km/h
};

struct JourneyPlan {
    const JourneyDef* journey = nullptr;
    const TrackDef* track = nullptr;
    double direction = 1;        // +1 with rising chainage, -1 against it
    double startChainage = 0;    // of the start pose
    std::vector<PlannedStop> stops;  // middle stations, then the destination last
    std::vector<PlannedSign> signs;  // speed signs of the journey's group passed on the way
    double length() const;           // u from the start to the destination stop
    double distanceTo(double chainage) const { return (chainage - startChainage) * direction; }
};

// Plans `journey`; throws SourceError (at the journey's line) when its start is off its track or a stop lies
// behind it.
JourneyPlan planJourney(const LineGeometry& geometry, const JourneyDef& journey, const DriveModel& model = {});

// Seconds to drive the plan: accelerate to the limit in force, brake in time for every lower limit and every
// stop, stand `dwell` s at each middle station. Limits are km/h (3 km/h per u/s).
double driveTime(const JourneyPlan& plan, const DriveModel& model = {});

}  // namespace railcab::world

/*
 * Reverses the waypoint list once at start-up when check is set.
 */
#include "game/presentation/AIWayPoints.h"

#include <algorithm>

void AIWayPoints::start() {
    if (check) std::reverse(waypoints.begin(), waypoints.end());
}

#pragma once
// AIWayPoints — a closed loop of waypoints that walkers go round (BezierMover). With `check` set the list is
// reversed at start-up, so its walkers go round the other way.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AIWayPoints : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> waypoints;  // scene: the loop's corners, in walking order
    bool check = false;                                  // scene: walk the loop the other way

    void start() override;
};

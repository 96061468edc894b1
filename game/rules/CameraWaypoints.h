#pragma once
// CameraWaypoints — a list of waypoints and the colours an editor draws them and the lines between them in.
// Data only: it does nothing while the game runs.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

class CameraWaypoints : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> _wayPoints;
    engine::Color _pointColour{1, 1, 0, 1};
    engine::Color _lineColour{0, 1, 1, 1};
};

#pragma once
// SpeedLimitDefined — the speed-limit signs along the line. So far it holds only the limits that the driving
// controls compare the shown speed with; the signs themselves join this class later.
#include "engine/core/Behaviour.h"

class SpeedLimitDefined : public engine::Behaviour {
public:
    static inline int _currentSpeedLimit = 80;   // km/h, the limit in force since the last sign
    static inline int _previousSpeedLimit = 80;  // km/h, the limit before that sign
};

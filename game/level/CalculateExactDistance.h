#pragma once
// CalculateExactDistance — measures a route through its check points: the straight segments between
// consecutive points, their sum, and the distance from the first point to point `indexNo`, written to the log
// at start-up. Distances are world units.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CalculateExactDistance : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> _allCheckPtsTrfm;  // scene, in route order
    int indexNo = 0;                                            // scene

    float Totaldist = 0;  // u, along all check points
    float tempAlldis = 0;
    float loaclDist = 0;  // u, check point 0 to check point indexNo
    float _Dist = 0;      // u, of the last Distance()
    int _intDis = 0;      // _Dist truncated

    void start() override;
    // Stores the straight distance of two points in _Dist and _intDis.
    void Distance(const engine::Vec3& a, const engine::Vec3& b);
};

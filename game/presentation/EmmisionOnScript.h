#pragma once
// EmmisionOnScript — switches the glow of a set of materials together: the station lamps and the lit windows
// of the world ("_EMISSION" on or off). It sits on the scene object "EmisionObject", where the time of day finds
// it. Materials are shared, so one switch lights every lamp and window that uses them, and the lamps' lights
// follow their bulbs (engine::Light::emissionSource).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

class EmmisionOnScript : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> emissionMat;

    void EmmisionOnFunction();
    void EmmisionOffFunction();
};

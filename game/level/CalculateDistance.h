#pragma once
// CalculateDistance — an odometer for the object that carries it: the distance it has run forwards, less what
// it ran back (never below 0). Distances are world units.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class CalculateDistance : public engine::Behaviour {
public:
    engine::Ref<engine::Object> _target;  // scene, optional: its straight distance is taken at start-up

    float distanceTravelled = 0;  // u
    engine::Vec3 lastPosition{0};
    engine::Ref<engine::Rigidbody> _rigidbody;  // the object's own body
    int convert = 0;                            // distanceTravelled truncated
    float _actualDIstance_temp = 300;           // u to _target at start-up
    float startTime = 0;                        // s, game time at start-up
    float Tempdis1 = 0, total_dis_temp = 0;

    static constexpr float kForwardSpeed = 1;  // u/s along the object's own z that counts as running forwards

    void start() override;
    void update() override;
};

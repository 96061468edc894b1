#pragma once
// TrafficVehicle — a road vehicle on four wheel colliders: it drives its rear wheels until it runs faster than
// topSpeed, and holds still or creeps while the scene (a crossing's hold line) marks it in a sector or braking.
// Each frame it measures its speed from the rear-left wheel's turning.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

class TrafficVehicle : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Object> myCar;  // the vehicle
    engine::Ref<engine::WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;  // only the rear wheels drive and brake
    engine::Ref<engine::Rigidbody> rigidbody;  // the vehicle's body
    float maxTorque = 50;            // N·m of drive on each rear wheel
    float topSpeed = 150;            // km/h above which it stops driving
    float decellarationSpeed = 10;   // N·m of brake on each rear wheel while braking at the front
    // Driving state, written by the scene's content (a crossing's hold line) during play.
    bool inSector = false, isBreaking = false, reversing = false, isBreakFront = false;

    float currentSpeed = 0;  // km/h, measured each frame

    // What the rear wheels get at the measured speed and the driving state: motor torque, and the brake torque
    // when it changes (none keeps the brake as it was).
    struct RearWheels {
        float motorTorque = 0;              // N·m
        std::optional<float> brakeTorque;  // N·m
    };
    RearWheels rearWheels() const;

    void update() override;

    // km/h from a wheel of `radius` u turning at `rpm` (6 stands for the circumference factor), to the nearest
    // whole number, halves to the even neighbour.
    static float wheelSpeed(float radius, float rpm);
};

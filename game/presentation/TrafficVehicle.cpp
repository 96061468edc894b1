/*
 * Turns the rear-left wheel's rpm into a speed each frame, lets rearWheels() choose the torques
 * from it and applies them to both rear wheels.
 */
#include "game/presentation/TrafficVehicle.h"

#include <cmath>

#include "engine/physics/WheelCollider.h"

// A radius of 0.5 at 100 rpm gives 0.5 × 6 × 100 × 60 / 1000 = 18.
float TrafficVehicle::wheelSpeed(float radius, float rpm) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return std::nearbyint(radius * 6 * rpm * 60 / 1000);
}

TrafficVehicle::RearWheels TrafficVehicle::rearWheels() const {
    // Driving writes a brake torque of 0 instead of none, which lifts a brake left on by an
    // earlier frame.
    if (currentSpeed <= topSpeed && !inSector && !isBreaking) return {reversing ? -maxTorque : maxTorque, 0.0f};
    RearWheels w{currentSpeed < 20 && isBreaking ? maxTorque : 0, std::nullopt};
    if (isBreakFront) w.brakeTorque = decellarationSpeed;
    return w;
}

void TrafficVehicle::update() {
    if (wheelRL) currentSpeed = wheelSpeed(wheelRL->radius, wheelRL->rpm());
    const RearWheels drive = rearWheels();
    for (engine::WheelCollider* w : {wheelRL.get(), wheelRR.get()}) {
        if (!w) continue;
        w->motorTorque = drive.motorTorque;
        if (drive.brakeTorque) w->brakeTorque = *drive.brakeTorque;
    }
}

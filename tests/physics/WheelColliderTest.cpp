/*
 * Drops a four-wheeled box car onto a flat floor and checks its resting height, drive and braking
 * through the physics fixture. Both tests build the same car, then let it settle before they
 * measure or apply torque.
 */
#include "engine/physics/WheelCollider.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class WheelColliderTest : public PhysicsFixture {
protected:
    Object* car = nullptr;
    std::vector<engine::WheelCollider*> wheels;

    // A 1000 kg box car whose four wheels hang 0.5 m below its centre.
    void buildCar() {
        floor(500);
        car = createAt("car", Vec3(0, 1.2f, 0));
        body(car, 1000);
        box(car, Vec3(1.6f, 0.5f, 3.6f));
        const Vec3 corners[] = {{-0.8f, -0.25f, 1.4f}, {0.8f, -0.25f, 1.4f}, {-0.8f, -0.25f, -1.4f}, {0.8f, -0.25f, -1.4f}};
        for (const Vec3& c : corners) {
            Object* w = scene().createObject("wheel", car);
            w->setLocalPosition(c);
            auto* wheel = w->addComponent<engine::WheelCollider>();
            // Radius and travel set here come back as numbers in the expectations of both tests,
            // so change them together.
            wheel->radius = 0.35f;
            wheel->suspensionDistance = 0.3f;
            wheels.push_back(wheel);
        }
    }
};

TEST_F(WheelColliderTest, SuspensionCarriesTheCar) {
    buildCar();
    steps(150);
    for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
    // Static load per wheel 2452 N on 35000 N/m: 0.07 m compression of a 0.3 m travel.
    float wheelCentre = car->position().y - 0.25f;
    // The wheel mounts, 0.25 m below the car's origin, should rest at 0.58 m.
    EXPECT_NEAR(wheelCentre, 0.35f + 0.3f - 0.07f, 0.03f);
    EXPECT_NEAR(car->getComponent<engine::Rigidbody>()->velocity().y, 0, 0.05f);
}

TEST_F(WheelColliderTest, MotorTorqueDrivesAndBrakesStop) {
    buildCar();
    steps(50);
    // Indices 2 and 3 are the corners at z = -1.4.
    for (int i = 2; i < 4; ++i) wheels[size_t(i)]->motorTorque = 400;
    steps(150);
    auto* rb = car->getComponent<engine::Rigidbody>();
    EXPECT_GT(rb->velocity().z, 2);
    EXPECT_NEAR(rb->velocity().x, 0, 0.1f);
    EXPECT_GT(wheels[2]->rpm(), 0);
    // Rolling without slip: 2.2 m/s over a 2.2 m circumference is about 60 rpm.
    EXPECT_NEAR(wheels[2]->rpm(), rb->velocity().z / (2 * engine::math::kPi * 0.35f) * 60, 5);
    for (auto* w : wheels) {
        w->motorTorque = 0;
        w->brakeTorque = 3000;
    }
    steps(200);
    EXPECT_NEAR(rb->velocity().z, 0, 0.05f);
}

}  // namespace
}  // namespace physics_test

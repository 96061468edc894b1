#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Component of v in the plane with unit normal n, normalised; zero when v is along n.
Vec3 alongPlane(const Vec3& v, const Vec3& n) {
    Vec3 p = v - n * glm::dot(v, n);
    float length = glm::length(p);
    return length > 1e-6f ? p / length : Vec3(0);
}

}  // namespace

void WheelCollider::onEnable() { scene().system<PhysicsWorld>().addWheel(*this); }

void WheelCollider::onDisable() {
    if (world_) world_->removeWheel(*this);
    grounded_ = false;
}

void WheelCollider::simulate(float dt) {
    Rigidbody* body = object().getComponentInParent<Rigidbody>();
    grounded_ = false;
    if (!world_ || !body || !body->world() || body->isKinematic()) return;

    Vec3 up = object().up();
    Vec3 centre = object().transformPoint(center);
    float reach = suspensionDistance + radius;
    RaycastHit hit;
    if (!world_->raycast(centre, -up, reach, hit, layerMask, false, body)) {
        rpm_ = brakeTorque > 0 ? 0 : rpm_ * 0.99f;  // a free wheel slowly spins down
        return;
    }
    grounded_ = true;
    groundHit_ = hit;

    float compression = std::min(reach - hit.distance, suspensionDistance);  // m
    // The mount's speed towards the ground, so that the first touch does not see a jump in compression.
    float compressionSpeed = -glm::dot(body->getPointVelocity(centre), up);  // m/s
    float load = std::max(0.0f, suspensionSpring * compression + suspensionDamper * compressionSpeed);  // N

    Quat steer = math::angleAxis(steerAngle, up);
    Vec3 forward = alongPlane(steer * object().forward(), hit.normal);
    Vec3 side = alongPlane(steer * object().right(), hit.normal);
    Vec3 velocity = body->getPointVelocity(hit.point);
    float rolling = glm::dot(velocity, forward);  // m/s
    float slip = glm::dot(velocity, side);        // m/s

    // Grip acts at the height of the body's centre: it then drives and steers without rocking the body.
    Vec3 grip = hit.point + up * glm::dot(body->object().position() - hit.point, up);
    // Each wheel may stop at most its share of the body's motion at the grip point within one step, so that
    // neither brakes nor side grip ever overshoot and reverse it.
    float wheels = float(std::max<std::size_t>(1, body->object().getComponentsInChildren<WheelCollider>().size()));
    auto stoppingForce = [&](const Vec3& direction, float speed) {
        btScalar denominator = body->bulletBody()->computeImpulseDenominator(bullet::toBt(grip), bullet::toBt(direction));
        return denominator > 0 ? std::abs(speed) / float(denominator) / (wheels * dt) : 0.0f;  // N
    };
    float brake = std::min(brakeTorque / radius, stoppingForce(forward, rolling));
    float longitudinal = motorTorque / radius - std::copysign(brake, rolling);
    float gripForward = forwardFriction * load;
    longitudinal = std::clamp(longitudinal, -gripForward, gripForward);
    float lateral = std::copysign(std::min(sidewaysFriction * load, stoppingForce(side, slip)), -slip);

    body->addForceAtPosition(up * load, hit.point);
    body->addForceAtPosition(forward * longitudinal + side * lateral, grip);
    rpm_ = rolling / (2 * math::kPi * radius) * 60;
}

}  // namespace engine

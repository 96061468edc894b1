// driving_step_bench: what one physics step of the driving scene costs, against a bare Bullet step of the same
// bodies and joints. Journey N is driven at full throttle until the train is at speed; then a stretch of steps
// is timed as the frame loop runs them (every behaviour's physics-step hook, then the physics world's step),
// and the same number of steps of a fresh Bullet world that holds only copies of the scene's moving bodies and
// their joints, with the same solver.
//
//   driving_step_bench [--journey N] [--warmup S] [--steps K] [--assets DIR]   (defaults: 1, 20 s, 2000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "bench/driving/DrivingSession.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
    int journey = 1;
    float warmup = 20;  // s of game time
    int steps = 2000;
    std::string assets = RAILCAB_ASSETS;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--journey")) a.journey = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--warmup")) a.warmup = float(std::atof(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--steps")) a.steps = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--assets")) a.assets = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1 && a.steps > 0 && a.warmup >= 0;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A Bullet world holding copies of another world's moving and kinematic bodies (sharing their shapes) and of the
// joints between them and to the world, stepped by Bullet alone.
class BareWorld {
public:
    BareWorld(btDiscreteDynamicsWorld& from, btConstraintSolver* solver) : solver_(solver) {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, solver_, &configuration_);
        world_->setGravity(from.getGravity());
        world_->getSolverInfo() = from.getSolverInfo();
        std::map<const btRigidBody*, btRigidBody*> copies;
        for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
            btRigidBody* b = btRigidBody::upcast(from.getCollisionObjectArray()[i]);
            if (!b || (b->isStaticObject() && !b->isKinematicObject())) continue;  // kinematic bodies have no mass either
            copies[b] = copy(*b);
        }
        for (int i = 0; i < from.getNumConstraints(); ++i) {
            btTypedConstraint* c = from.getConstraint(i);
            btRigidBody* a = copyOf(copies, c->getRigidBodyA());
            btRigidBody* b = copyOf(copies, c->getRigidBodyB());
            if (!a || !b) continue;  // a joint to a static body the bare world does not hold
            if (auto* six = dynamic_cast<btGeneric6DofSpring2Constraint*>(c)) {
                constraints_.push_back(copy(*six, *a, *b));
            } else {
                ++skipped;
                continue;
            }
            world_->addConstraint(constraints_.back().get(), true);
        }
    }
    ~BareWorld() {
        for (auto& c : constraints_) world_->removeConstraint(c.get());
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
    }

    void step(float dt) { world_->stepSimulation(dt, 0, dt); }
    std::size_t bodies() const { return bodies_.size(); }
    int kinematic() const { return kinematic_; }
    std::size_t joints() const { return constraints_.size(); }
    int skipped = 0;

private:
    btRigidBody* copy(const btRigidBody& b) {
        btScalar mass = b.getInvMass() > 0 ? 1 / b.getInvMass() : 0;
        btVector3 inertia(b.getInvInertiaDiagLocal().x() > 0 ? 1 / b.getInvInertiaDiagLocal().x() : 0,
                          b.getInvInertiaDiagLocal().y() > 0 ? 1 / b.getInvInertiaDiagLocal().y() : 0,
                          b.getInvInertiaDiagLocal().z() > 0 ? 1 / b.getInvInertiaDiagLocal().z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(b.getCollisionShape()),
                                                       inertia);
        info.m_startWorldTransform = b.getWorldTransform();
        info.m_linearDamping = b.getLinearDamping();
        info.m_angularDamping = b.getAngularDamping();
        info.m_friction = b.getFriction();
        info.m_restitution = b.getRestitution();
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setLinearVelocity(b.getLinearVelocity());
        copy->setAngularVelocity(b.getAngularVelocity());
        copy->setFlags(b.getFlags());
        copy->setCollisionFlags(b.getCollisionFlags());
        copy->forceActivationState(b.getActivationState());
        world_->addRigidBody(copy.get());
        if (b.isKinematicObject()) ++kinematic_;
        copy->setGravity(b.getGravity());
        bodies_.push_back(std::move(copy));
        return bodies_.back().get();
    }
    static btRigidBody* copyOf(const std::map<const btRigidBody*, btRigidBody*>& copies, const btRigidBody& b) {
        if (&b == &btTypedConstraint::getFixedBody()) return &btTypedConstraint::getFixedBody();
        auto it = copies.find(&b);
        return it == copies.end() ? nullptr : it->second;
    }
    static std::unique_ptr<btTypedConstraint> copy(btGeneric6DofSpring2Constraint& c, btRigidBody& a, btRigidBody& b) {
        auto out = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, c.getFrameOffsetA(), c.getFrameOffsetB(),
                                                                    c.getRotationOrder());
        btTranslationalLimitMotor2* linear = c.getTranslationalLimitMotor();
        out->setLinearLowerLimit(linear->m_lowerLimit);
        out->setLinearUpperLimit(linear->m_upperLimit);
        for (int i = 0; i < 3; ++i)
            out->setLimit(i + 3, c.getRotationalLimitMotor(i)->m_loLimit, c.getRotationalLimitMotor(i)->m_hiLimit);
        for (int axis = 0; axis < 6; ++axis) {
            out->setParam(BT_CONSTRAINT_STOP_ERP, c.getParam(BT_CONSTRAINT_STOP_ERP, axis), axis);
            out->setParam(BT_CONSTRAINT_STOP_CFM, c.getParam(BT_CONSTRAINT_STOP_CFM, axis), axis);
        }
        return out;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btConstraintSolver* solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
    int kinematic_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: driving_step_bench [--journey N] [--warmup S] [--steps K] [--assets DIR]\n");
        return 2;
    }
    bench::DrivingSession session(args.journey, args.assets);
    session.addStandardServices();
    if (!session.load()) return 1;
    engine::Runtime& rt = session.runtime;
    const float frame = 1.0f / 60;
    rt.frame(frame);
    session.fullThrottle();
    for (long i = 0, n = long(args.warmup / frame); i < n; ++i) rt.frame(frame);

    // The frame loop's physics step: every behaviour's physics-step hook and the routines waiting for the step,
    // then the scene systems (the physics world) step.
    engine::Scene& scene = rt.activeScene();
    const float dt = engine::Time::fixedDeltaTime();
    Clock::duration hooks{}, physics{};
    for (int k = 0; k < args.steps; ++k) {
        Clock::time_point t0 = Clock::now();
        scene.fixedUpdate();
        scene.resumeRoutines(engine::WaitKind::FixedStep);
        Clock::time_point t1 = Clock::now();
        scene.stepSystems(dt);
        physics += Clock::now() - t1;
        hooks += t1 - t0;
        scene.runPendingStarts();
    }
    const float speed = session.controller->_engineRigidbody->speed();

    btDiscreteDynamicsWorld& bullet = scene.system<engine::PhysicsWorld>().bulletWorld();
    BareWorld bare(bullet, bullet.getConstraintSolver());
    bare.step(dt);  // settles its caches outside the timing
    Clock::time_point t = Clock::now();
    for (int k = 0; k < args.steps; ++k) bare.step(dt);
    const double bareMicros = micros(Clock::now() - t) / args.steps;
    const double physicsMicros = micros(physics) / args.steps, hookMicros = micros(hooks) / args.steps;

    std::printf("journey %d at %.1f u/s, %d physics steps; %zu bodies (%d kinematic), %zu joints%s\n", args.journey, speed,
                args.steps, bare.bodies(), bare.kinematic(), bare.joints(),
                bare.skipped ? " (some joint types not copied)" : "");
    std::printf("  behaviours' physics-step hooks      %8.1f us per step\n", hookMicros);
    std::printf("  physics world step                  %8.1f us per step\n", physicsMicros);
    std::printf("  bare Bullet step of the same bodies %8.1f us per step\n", bareMicros);
    std::printf("  physics world / bare Bullet         %8.2f x\n", physicsMicros / bareMicros);
    std::printf("  whole step / bare Bullet            %8.2f x\n", (physicsMicros + hookMicros) / bareMicros);
    return 0;
}

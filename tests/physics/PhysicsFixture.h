#pragma once
// A running scene with helpers to build bodies and colliders and to run physics steps through the frame loop.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Object;
using engine::Vec3;

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // s, the default fixed step

    engine::Runtime runtime;
    PhysicsFixture() { runtime.resetScene(); }
    engine::Scene& scene() { return runtime.activeScene(); }

    engine::PhysicsWorld& world() { return scene().system<engine::PhysicsWorld>(); }

    // One frame of exactly one fixed step each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) runtime.frame(kStep);
    }

    Object* createAt(const std::string& name, const Vec3& position) {
        Object* o = scene().createObject(name);
        o->setPosition(position);
        return o;
    }

    engine::Rigidbody* body(Object* o, float mass = 1, bool gravity = true) {
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setMass(mass);
        rb->setUseGravity(gravity);
        return rb;
    }

    engine::BoxCollider* box(Object* o, const Vec3& size = Vec3(1)) {
        auto* c = o->addComponent<engine::BoxCollider>();
        c->setSize(size);
        return c;
    }

    engine::SphereCollider* sphere(Object* o, float radius = 0.5f) {
        auto* c = o->addComponent<engine::SphereCollider>();
        c->setRadius(radius);
        return c;
    }

    // A static floor whose top face is at y = 0.
    Object* floor(float halfWidth = 50) {
        Object* o = createAt("floor", Vec3(0, -0.5f, 0));
        box(o, Vec3(2 * halfWidth, 1, 2 * halfWidth));
        return o;
    }
};

}  // namespace physics_test

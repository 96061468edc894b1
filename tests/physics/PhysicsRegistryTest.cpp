/*
 * Checks that the physics types are described in the type registry and that the descriptions
 * suffice to copy a hierarchy. The fixture fills the registry before a test if needed; one test
 * then looks up types, fields and enums by name, and the other instantiates a small train and
 * compares the copy's components with what was set on the original.
 */
#include "engine/physics/PhysicsRegistry.h"

#include "PhysicsFixture.h"
#include "engine/core/Serialization.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

using engine::TypeRegistry;

class PhysicsRegistryTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // The registry is one shared instance that outlives a test, so the types are registered
        // only when missing. Finding Rigidbody stands for the whole set.
        if (!TypeRegistry::instance().find("Rigidbody")) engine::registerPhysicsTypes(TypeRegistry::instance());
    }
};

TEST_F(PhysicsRegistryTest, TypesAndEnumsAreRegisteredWithTheirFields) {
    auto& r = TypeRegistry::instance();
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "ConfigurableJoint", "FixedJoint", "WheelCollider"})
        EXPECT_NE(r.find(name), nullptr) << name;
    const engine::TypeInfo* joint = r.find("ConfigurableJoint");
    for (const char* field : {"xMotion", "angularZMotion", "linearLimit", "connectedBody", "anchor", "connectedAnchor",
                              "autoConfigureConnectedAnchor", "breakForce", "swapBodies", "axis", "secondaryAxis"})
        EXPECT_NE(joint->field(field), nullptr) << field;
    EXPECT_NE(r.find("BoxCollider")->field("isTrigger"), nullptr) << "inherited from Collider";
    // An assertion and not an expectation, because the next line dereferences the same lookup.
    ASSERT_NE(r.findEnum(typeid(engine::JointMotion)), nullptr);
    EXPECT_EQ(*r.findEnum(typeid(engine::JointMotion))->valueOf("Limited"), int(engine::JointMotion::Limited));
    EXPECT_NE(r.findEnum(typeid(engine::ForceMode)), nullptr);
}

TEST_F(PhysicsRegistryTest, CopiesKeepFieldsAndJointReferencesPointIntoTheCopy) {
    Object* root = createAt("train", Vec3(0));
    Object* a = scene().createObject("a", root);
    auto* bodyA = a->addComponent<engine::Rigidbody>();
    // Distinct values, here and below, tell a copied field from one left as the constructor set
    // it.
    bodyA->setMass(250);
    bodyA->setKinematic(true);
    auto* boxA = a->addComponent<engine::BoxCollider>();
    boxA->setSize(Vec3(1, 2, 3));
    boxA->setTrigger(true);
    Object* b = scene().createObject("b", root);
    b->addComponent<engine::Rigidbody>();
    auto* joint = b->addComponent<engine::ConfigurableJoint>();
    joint->zMotion = engine::JointMotion::Limited;
    joint->linearLimit = 1.5f;
    // Both ends of the joint lie under the root that is copied, so the reference can be redirected
    // to the matching body in the copy.
    joint->setConnectedBody(bodyA);
    b->addComponent<engine::WheelCollider>()->suspensionSpring = 1234;

    Object* copy = scene().instantiate(*root);
    Object* copyA = copy->findChild("a");
    Object* copyB = copy->findChild("b");
    ASSERT_TRUE(copyA && copyB);
    auto* copiedBody = copyA->getComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(copiedBody->mass(), 250);
    EXPECT_TRUE(copiedBody->isKinematic());
    EXPECT_EQ(copyA->getComponent<engine::BoxCollider>()->size(), Vec3(1, 2, 3));
    EXPECT_TRUE(copyA->getComponent<engine::BoxCollider>()->isTrigger());
    auto* copiedJoint = copyB->getComponent<engine::ConfigurableJoint>();
    EXPECT_EQ(copiedJoint->zMotion, engine::JointMotion::Limited);
    EXPECT_FLOAT_EQ(copiedJoint->linearLimit, 1.5f);
    // Compared by address: a joint still pointing at bodyA would tie the copy to the original
    // train.
    EXPECT_EQ(copiedJoint->connectedBody(), copiedBody);
    // The break force was not set above, so this is the default of infinity, which has to survive
    // the copy.
    EXPECT_TRUE(std::isinf(copiedJoint->breakForce)) << "unbreakable stays unbreakable";
    EXPECT_FLOAT_EQ(copyB->getComponent<engine::WheelCollider>()->suspensionSpring, 1234);
}

}  // namespace
}  // namespace physics_test

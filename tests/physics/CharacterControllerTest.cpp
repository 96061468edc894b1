/*
 * Walks a figure over a floor, against walls, up a ledge and down from a height, and checks where
 * it ends up. The constructor lays the floor, puts the figure at the origin and runs one step, so
 * the floor is in place before the first move. After that each move is paired with one physics
 * step, so the distance covered is step size times count unless something blocks the way.
 */
#include "engine/physics/CharacterController.h"

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::CharacterController;

class CharacterControllerTest : public PhysicsFixture {
protected:
    CharacterControllerTest() {
        floor();
        figure = createAt("walker", Vec3(0, 0, 0))->addComponent<CharacterController>();
        steps(1);  // the floor joins the world
    }
    // Walks `perStep` each step for `count` steps of 0.02 s.
    void walk(const Vec3& perStep, int count) {
        for (int i = 0; i < count; ++i) {
            figure->move(perStep, kStep);
            steps(1);
        }
    }
    Vec3 at() const { return figure->object().position(); }

    CharacterController* figure = nullptr;
};

TEST_F(CharacterControllerTest, WalksOnTheFloorAndStopsShortOfAWall) {
    box(createAt("wall", Vec3(0, 1, 5)), Vec3(10, 2, 1));  // its near face at z = 4.5
    walk({0, 0, 0.1f}, 20);
    EXPECT_NEAR(at().z, 2, 1e-3f);
    EXPECT_NEAR(at().y, 0, 1e-3f);
    EXPECT_TRUE(figure->isGrounded());
    // Forty more steps would reach z = 6 with no wall there.
    walk({0, 0, 0.1f}, 40);
    EXPECT_NEAR(at().z, 4.5f - figure->radius, 0.05f) << "held clear of the wall";
    // Walking into it at a slant slides along it.
    walk({0.1f, 0, 0.1f}, 20);
    EXPECT_NEAR(at().x, 2, 0.05f);
    EXPECT_NEAR(at().z, 4.5f - figure->radius, 0.05f);
}

TEST_F(CharacterControllerTest, StepsOntoALowLedgeButNotAHighOne) {
    box(createAt("kerb", Vec3(0, 0.1f, 3)), Vec3(10, 0.2f, 2));    // 0.2 high, from z = 2
    box(createAt("wall", Vec3(0, 0.5f, 8)), Vec3(10, 1.0f, 2));    // 1.0 high, from z = 7
    // Ends at z = 3, the middle of the kerb; the next fifty steps would reach 8, past the wall's
    // face at 7.
    walk({0, 0, 0.1f}, 30);
    EXPECT_NEAR(at().y, 0.2f, 1e-3f) << "up on the kerb";
    walk({0, 0, 0.1f}, 50);
    EXPECT_LT(at().z, 7 - figure->radius + 0.05f) << "the wall stops it";
}

TEST_F(CharacterControllerTest, FallsWhereThereIsNoGround) {
    figure->object().setPosition({0, 5, 0});
    // The move has no downward part, so the fall is the controller's own.
    walk(Vec3(0), 1);
    EXPECT_FALSE(figure->isGrounded());
    EXPECT_LT(at().y, 5);
    walk(Vec3(0), 100);
    EXPECT_TRUE(figure->isGrounded());
    EXPECT_NEAR(at().y, 0, 1e-3f) << "lands on the floor";
}

}  // namespace
}  // namespace physics_test

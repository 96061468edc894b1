/*
 * Loads the two gallery scenes in turn and looks through their root objects, picking out trains by
 * tag and cameras by component. It then gathers the rigid bodies of the whole train hierarchies to
 * check that none is left to the physics.
 */
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/track/TrackCart.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;

namespace {

// Walks the object and everything below it, parents before children, and adds to the list without
// clearing it, so one list can take the bodies of several trains.
void collectBodies(engine::Object& o, std::vector<engine::Rigidbody*>& bodies) {
    if (auto* rb = o.getComponent<engine::Rigidbody>()) bodies.push_back(rb);
    for (engine::Object* c : o.children()) collectBodies(*c, bodies);
}

}  // namespace

// Each gallery holds the six built-in trains of its kind, every car held still, and a camera to look at them.
TEST_F(GeneratedWorld, GalleriesHoldTheSixTrainsOfTheirKindStandingStill) {
    struct Case {
        const char* scene;
        const char* trainTag;
        const char* firstName;  // slot 1 of content/trains/fleet.json
    };
    for (const Case& c : {Case{"gallery-locomotives", "player_engine", "Shunter Diesel"},
                          Case{"gallery-coaches", "player_train", "Blue Express"}}) {
        engine::Scene& s = load(c.scene);
        // Kept inside the loop because load replaces the fixture's scene, and with it the objects
        // these pointers refer to.
        std::vector<engine::Object*> trains;
        int cameras = 0;
        for (engine::Object* r : s.roots()) {
            if (r->tag() == c.trainTag) trains.push_back(r);
            if (r->getComponent<engine::Camera>()) ++cameras;
        }
        // An assertion, since the next line reads the first train. That one is first in the order
        // of the scene's roots, so the order matters as well as the number.
        ASSERT_EQ(trains.size(), 6u) << c.scene;
        EXPECT_EQ(trains.front()->name(), c.firstName) << c.scene;
        EXPECT_EQ(cameras, 1) << c.scene;
        std::vector<engine::Rigidbody*> bodies;
        for (engine::Object* t : trains) {
            collectBodies(*t, bodies);
            EXPECT_NE(t->getComponentInChildren<Oxbrin::Track::TrackCart>(true), nullptr) << c.scene << " " << t->name();
        }
        EXPECT_GE(bodies.size(), 6u) << c.scene;
        for (engine::Rigidbody* rb : bodies) EXPECT_TRUE(rb->isKinematic()) << c.scene << " " << rb->object().name();
    }
}

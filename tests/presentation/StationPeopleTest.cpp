// The people of the line: a station's crowd shown as the train arrives and hidden once it has left, the
// characters' poses, and walkers going round their waypoint loops.
#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderAssets.h"
#include "game/presentation/AIWayPoints.h"
#include "game/presentation/BezierMover.h"
#include "game/presentation/PeopleAnimStart.h"
#include "game/presentation/PeopleAnimStop.h"
#include "game/presentation/PeopleAnimationController.h"
#include "tests/presentation/SoundFixture.h"

namespace {

using namespace sound_test;

// The tests call the trigger handlers directly with a tagged collider, so a result depends on the
// tag and on what the volume has already done, not on where anything stands in the scene.
class StationCrowdTest : public SoundFixture {
protected:
    // A crowd with a start volume and a stop volume, made in that order as the scene generator makes them.
    void build(bool main) {
        people = scene.createObject("Crowd");
        showAt = scene.createObject("Start")->addComponent<PeopleAnimStart>();
        showAt->stationPeople = people;
        hideAt = scene.createObject("Stop")->addComponent<PeopleAnimStop>();
        hideAt->stationPeople = people;
        hideAt->main = main;
        // Both volumes need their crowd and `main` set before this frame: nothing in the set-up
        // hides the crowd, so its starting state comes from the components' own first-frame work.
        frames();
    }
    // A new object each time, so two "player_engine" entries come from different colliders and a
    // volume that acts once has to remember that itself.
    engine::Collider& collider(const std::string& tag) {
        Object* o = scene.createObject(tag);
        o->setTag(tag);
        return *o->addComponent<engine::BoxCollider>();
    }

    Object* people = nullptr;
    PeopleAnimStart* showAt = nullptr;
    PeopleAnimStop* hideAt = nullptr;
};

// Each volume first gets a tag it must ignore and then the locomotive's, so one that reacted to
// just anything would fail. The arrival repeated at the end tells "once" apart from "whenever the
// crowd is hidden".
TEST_F(StationCrowdTest, TheCrowdAppearsAsTheLocomotiveArrivesAndGoesOnceItHasLeft) {
    build(false);
    EXPECT_FALSE(people->activeSelf()) << "nobody waits before the train comes";
    showAt->onTriggerEnter(collider("player_coach"));
    EXPECT_FALSE(people->activeSelf()) << "only the locomotive brings the crowd";
    showAt->onTriggerEnter(collider("player_engine"));
    EXPECT_TRUE(people->activeSelf());
    hideAt->onTriggerEnter(collider("player_last_coach"));
    EXPECT_TRUE(people->activeSelf());
    hideAt->onTriggerEnter(collider("player_engine"));
    EXPECT_FALSE(people->activeSelf());
    showAt->onTriggerEnter(collider("player_engine"));
    EXPECT_FALSE(people->activeSelf()) << "each volume acts once a level";
}

// The start volume is never entered here: with `main` set the crowd is already visible after the
// first frame. The second entry checks that the stop volume does not toggle the crowd back on.
TEST_F(StationCrowdTest, AtTheFirstStationTheCrowdStandsFromTheStartUntilTheTrainLeaves) {
    build(true);
    EXPECT_TRUE(people->activeSelf());
    hideAt->onTriggerEnter(collider("player_engine"));
    EXPECT_FALSE(people->activeSelf());
    hideAt->onTriggerEnter(collider("player_engine"));
    EXPECT_FALSE(people->activeSelf());
}

// A character with an animator that knows the crowd's parameters.
class CharacterTest : public SoundFixture {
protected:
    // `charState` is set after the component is added, which is early enough because the pose is
    // picked in the first frame. Callers must run a frame before they read `thisAnimator`.
    PeopleAnimationController* character(int state) {
        // One state without tracks or transitions: nothing in the controller reacts to the
        // parameters, so a test reads back what the component wrote.
        static const char* kText = R"({"parameters": [{"name": "boy", "type": "int"}, {"name": "girl", "type": "int"},
            {"name": "sit", "type": "int"}, {"name": "walk", "type": "bool"}],
            "defaultState": "Idle", "states": [{"name": "Idle", "tracks": []}], "transitions": []})";
        std::string error;
        auto controller = engine::loadAnimatorControllerText(kText, "people.animator.json", error);
        EXPECT_TRUE(controller) << error;
        Object* o = scene.createObject("Person");
        o->addComponent<engine::Animator>()->controller = controller;
        auto* c = o->addComponent<PeopleAnimationController>();
        c->charState = state;
        return c;
    }
};

TEST_F(CharacterTest, EachKindPicksItsPoseInItsFirstFrameAndKeepsIt) {
    struct Case {
        int state;
        const char* parameter;
        std::vector<int> allowed;
    };
    const Case cases[] = {{1, "boy", {0, 1}}, {2, "girl", {1, 2, 3}}, {4, "sit", {0, 1}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // The fixed seeds make every run repeat the same picks. Forty are plenty: with an even
        // choice of three poses, the chance of missing a given one is (2/3)^40, about 1 in 10
        // million.
        for (int seed = 0; seed < 40; ++seed) {
            engine::Random::seed(std::uint64_t(seed));
            PeopleAnimationController* p = character(c.state);
            frames();
            const int first = p->thisAnimator->getInteger(c.parameter);
            // For "boy" and "sit" a 0 is also what an untouched parameter reads, so this check
            // alone does not prove a pick was made; the count of different values after the loop
            // does.
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), first), c.allowed.end()) << c.parameter << " " << first;
            seen.insert(first);
            frames(30);
            EXPECT_EQ(p->thisAnimator->getInteger(c.parameter), first) << c.parameter << ": the pose holds for the level";
        }
        EXPECT_EQ(seen.size(), c.allowed.size()) << c.parameter << ": every pose of the kind comes up";
    }
    PeopleAnimationController* walker = character(3);
    // Kind 7 is none of the kinds tried above, so it must leave all four parameters at their
    // defaults.
    PeopleAnimationController* other = character(7);
    frames();
    EXPECT_TRUE(walker->thisAnimator->getBool("walk"));
    for (const char* parameter : {"boy", "girl", "sit"}) EXPECT_EQ(other->thisAnimator->getInteger(parameter), 0);
    EXPECT_FALSE(other->thisAnimator->getBool("walk"));
}

// A walker on a loop of four waypoints at the corners of a 10 × 10 square.
class WalkerTest : public SoundFixture {
protected:
    // Builds the loop, then the walker on it. All fields are set before any frame runs, and
    // `character` is left without a kind so that a test can see the mover make it a walking one.
    BezierMover* walker(bool otherWay, float speed = 1) {
        Object* loop = scene.createObject("Loop");
        auto* points = loop->addComponent<AIWayPoints>();
        points->check = otherWay;
        for (const Vec3& corner : corners) {
            Object* p = scene.createObject("Point", loop);
            p->setPosition(corner);
            points->waypoints.push_back(p);
        }
        Object* o = scene.createObject("Walker");
        // Going the other way takes the list from its end, so the walker starts on the last
        // corner.
        o->setPosition(otherWay ? corners[3] : corners[0]);
        auto* mover = o->addComponent<BezierMover>();
        mover->waypointscontainer = loop;
        mover->speed = speed;
        character = o->addComponent<PeopleAnimationController>();
        return mover;
    }
    // The corners in the order the walker comes closest to them over `seconds`, with the closest distance.
    std::vector<std::pair<int, float>> round(BezierMover& w, float seconds) {
        std::vector<std::pair<int, float>> visits;
        int near = -1;
        float best = 1e9f;
        for (int f = 0; f < int(seconds / 0.02f); ++f) {
            frames();
            for (int k = 0; k < 4; ++k) {
                const float d = glm::length(w.object().position() - corners[size_t(k)]);
                // The corners are 10 u apart, so a walker within 1 u of one is near no other.
                // Frames between corners change nothing.
                if (d > 1) continue;
                // A visit is stored when the next corner is reached, so the many frames spent near
                // one corner count once, with the smallest distance of them all.
                if (k != near) {
                    if (near >= 0) visits.push_back({near, best});
                    near = k;
                    best = d;
                }
                best = std::min(best, d);
            }
        }
        // No later corner closes the last visit, so it is added here; if the run ends on the
        // approach, its distance is the closest so far.
        if (near >= 0) visits.push_back({near, best});
        return visits;
    }

    const std::vector<Vec3> corners = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    PeopleAnimationController* character = nullptr;
};

TEST_F(WalkerTest, AWalkerGoesRoundAtItsPaceThroughEveryCornerAndTheLoopCloses) {
    BezierMover* w = walker(false);
    frames();
    EXPECT_EQ(character->charState, PeopleAnimationController::kWalking);
    Vec3 last = w->object().position();
    float walked = 0;
    // 250 frames of 0.02 s are 5 s. Adding up the short moves measures the path walked, which a
    // curve makes longer than the straight line between its ends.
    for (int f = 0; f < 250; ++f) {
        frames();
        walked += glm::length(w->object().position() - last);
        last = w->object().position();
    }
    EXPECT_NEAR(walked, 5.0f, 0.05f) << "1 u/s for 5 s";
    EXPECT_NEAR(glm::length(w->object().forward() - Vec3(1, 0, 0)), 0, 0.3f) << "it faces the way it goes";

    auto visits = round(*w, 120);
    ASSERT_GE(visits.size(), 8u);
    // The walker is about 5 u past corner 0 when `round` starts, so the first visit is corner 1:
    // the order is 1, 2, 3, 0, twice. At 1 u/s a frame covers 0.02 u, so some frame falls within
    // about 0.01 u of a corner on the path.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(visits[i].first, int((i + 1) % 4)) << "visit " << i;
        EXPECT_LT(visits[i].second, 0.02f) << "it passes through corner " << visits[i].first;
    }
    EXPECT_GT(w->time, 8) << "the loop parameter runs on past the last waypoint";
}

TEST_F(WalkerTest, WithCheckSetItGoesRoundTheOtherWay) {
    BezierMover* w = walker(true);
    // No frames run before this, so the corner the walker starts on counts as the first visit,
    // unlike in the test above.
    auto visits = round(*w, 60);
    ASSERT_GE(visits.size(), 4u);
    const int order[] = {3, 2, 1, 0};  // from the corner it starts on
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(visits[i].first, order[i]) << "visit " << i;
}

TEST_F(WalkerTest, AWalkerWithoutWaypointsStandsStill) {
    Object* empty = scene.createObject("Empty Loop");
    empty->addComponent<AIWayPoints>();
    Object* o = scene.createObject("Walker");
    o->setPosition({3, 0, 4});
    auto* mover = o->addComponent<BezierMover>();
    mover->waypointscontainer = empty;
    frames(10);
    // An exact comparison: an empty list must leave the position untouched, not merely near its
    // start.
    EXPECT_EQ(o->position(), Vec3(3, 0, 4));
}

}  // namespace

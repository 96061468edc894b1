// A cart released on a journey's start piece of the generated driving scene, pushed by the pieces' drive
// blocks, rides the whole track to its far end without leaving it.
#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/TrackCart.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;
using Oxbrin::Track::TrackCart;
using Direction = Track::SpeedAndForce::ActDirection;

namespace {

struct LineRunCase {
    int journey;
    bool reverse;
};

void PrintTo(const LineRunCase& c, std::ostream* os) { *os << "journey " << c.journey; }

class LineRun : public GeneratedWorld, public ::testing::WithParamInterface<LineRunCase> {};

// Releases a plain cart at the journey's start pose, facing the way it runs, drives every piece of its route
// at `targetSpeed` and runs until it stands at the end stop of the far end, or time runs out.
void rideToTheFarEnd(engine::Runtime& rt, const Json& journey, bool reverse, float targetSpeed /* u/s */) {
    engine::Scene& scene = rt.activeScene();
    engine::Object* route = findAny(scene, journey["routeObject"].get<std::string>());
    ASSERT_NE(route, nullptr);
    std::vector<Track*> pieces = chain(*route);
    ASSERT_FALSE(pieces.empty());
    engine::Object* startObject = findAny(scene, journey["startPiece"].get<std::string>());
    ASSERT_NE(startObject, nullptr);
    Track* start = startObject->getComponent<Track>();
    Track* last = reverse ? pieces.front() : pieces.back();

    engine::Vec3 at(journey["start"][0].get<float>(), journey["start"][1].get<float>(), journey["start"][2].get<float>());
    engine::Object* o = scene.createObject("Test Cart");
    o->setPosition(start->NearestPointAbsolute(at).position);
    o->setRotation(engine::math::euler(0, journey["yaw"].get<float>(), 0));
    o->addComponent<engine::Rigidbody>()->setMass(100);
    // Its body clears the rails as the train templates' do, so it meets the switch's other rails only at
    // wheel height, where the pieces' colliders are ignored for the cart.
    auto* box = o->addComponent<engine::BoxCollider>();
    box->setSize({3, 3.6f, 10});
    box->setCenter({0, 2.4f, 0});
    TrackCart* cart = o->addComponent<TrackCart>();
    cart->_currentTrack = start;
    cart->cartReversed = reverse;
    cart->clearingDistance = 6;
    for (Track* t : pieces) {
        t->acceleration->targetSpeed = targetSpeed;
        t->acceleration->maxForce = 3000;
        t->acceleration->direction = reverse ? Direction::Backward : Direction::Forward;
    }

    const int maxSteps = 60 * 60 * 10;
    int steps = 0;
    for (; steps < maxSteps; ++steps) {
        rt.frame(0.02f);
        Track* on = cart->CurrentTrack();
        ASSERT_NE(on, nullptr) << "left the track after " << steps << " steps at " << engine::math::toString(o->position());
        if (steps % 25 == 0) {
            float off = glm::length(on->NearestPointAbsolute(o->position()).position - o->position());
            ASSERT_LT(off, 1.0f) << "off the rails on " << on->object().name();
        }
        if (on == last && o->getComponent<engine::Rigidbody>()->speed() < 0.5f && steps > 200) break;
    }
    EXPECT_LT(steps, maxSteps) << "did not reach the far end; on " << cart->CurrentTrack()->object().name();
    EXPECT_EQ(cart->CurrentTrack(), last);
}

}  // namespace

TEST_P(LineRun, CartRidesToTheFarEnd) {
    const LineRunCase& run = GetParam();
    engine::Log::setEcho(false);
    engine::Runtime rt;
    rt.setSceneLoader(assets.sceneLoader());
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow(kScene, error)) << error;

    Json journey, side = sideFile();
    for (const Json& j : side["journeys"])
        if (j["journey"] == run.journey) journey = j;
    rideToTheFarEnd(rt, journey, run.reverse, 60);
}

INSTANTIATE_TEST_SUITE_P(Journeys, LineRun,
                         ::testing::Values(LineRunCase{1, false}, LineRunCase{7, true}),
                         [](const auto& info) { return "Journey" + std::to_string(info.param.journey); });

// The downloadable route, placed as the route scene places it: its template at the origin of a fresh scene.
// Journey 10 starts on track L closest to its far end.
TEST_F(GeneratedWorld, CartRidesTheDownloadedRouteToTheFarEnd) {
    engine::Log::setEcho(false);
    std::string text;
    std::shared_ptr<engine::Prefab> prefab = routeBundle(text);
    ASSERT_NE(prefab, nullptr);

    engine::Runtime rt;
    engine::Scene& scene = rt.resetScene("route");
    scene.instantiate(*prefab, engine::Vec3(0), engine::math::identity());
    Json journey, side = Json::parse(text);
    for (const Json& j : side["journeys"])
        if (j["journey"] == 10) journey = j;
    ASSERT_FALSE(journey.is_null());
    // A 13 km run: faster than the main line's so that it stays short.
    rideToTheFarEnd(rt, journey, false, 80);
}

// A train put together from the built-in templates as the assembler does it stays coupled and on the rails.
TEST_F(GeneratedWorld, AssembledTrainRunsCoupledOnTheMainLine) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    rt.setSceneLoader(assets.sceneLoader());
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow(kScene, error)) << error;
    engine::Scene& scene = rt.activeScene();
    Json side = sideFile();
    const Json& journey = side["journeys"][0];
    std::vector<Track*> pieces = chain(*findAny(scene, journey["routeObject"].get<std::string>()));
    Track* start = findAny(scene, journey["startPiece"].get<std::string>())->getComponent<Track>();

    auto coaches = std::dynamic_pointer_cast<engine::Prefab>(assets.load("trains/coach-set-2.prefab.json", typeid(engine::Prefab), error));
    auto engineT = std::dynamic_pointer_cast<engine::Prefab>(assets.load("trains/locomotive-3.prefab.json", typeid(engine::Prefab), error));
    ASSERT_TRUE(coaches && engineT) << error;
    engine::Vec3 at(journey["start"][0].get<float>(), journey["start"][1].get<float>(), journey["start"][2].get<float>());
    engine::Object* train = scene.instantiate(*coaches, at, engine::math::identity());
    engine::Object* placeholder = train->children().front();
    engine::Object* loco = scene.instantiate(*engineT, placeholder->position(), placeholder->rotation());
    scene.destroyImmediate(placeholder);
    loco->setParent(train);
    loco->setAsFirstSibling();
    for (engine::Object* car : train->children()) car->getComponent<TrackCart>()->_currentTrack = start;
    loco->getComponent<engine::ConfigurableJoint>()->setConnectedBody(train->children()[1]->getComponent<engine::Rigidbody>());
    for (Track* t : pieces) {
        t->acceleration->targetSpeed = 30;  // u/s
        t->acceleration->maxForce = 5000;
        t->acceleration->direction = Direction::Forward;
    }
    std::vector<float> gaps;
    // The cars as assembled; the carts add their guide objects beside them as they run.
    const std::vector<engine::Object*> cars = train->children();
    for (size_t i = 0; i + 1 < cars.size(); ++i) gaps.push_back(glm::length(cars[i]->position() - cars[i + 1]->position()));

    for (int step = 0; step < 50 * 60; ++step) {
        rt.frame(0.02f);
        // All carts start on the start piece and find their own pieces within the first second.
        if (step % 50 || step < 50) continue;
        for (size_t i = 0; i < cars.size(); ++i) {
            Track* on = cars[i]->getComponent<TrackCart>()->CurrentTrack();
            ASSERT_NE(on, nullptr) << cars[i]->name() << " left the track at step " << step;
            float off = glm::length(on->NearestPointAbsolute(cars[i]->position()).position - cars[i]->position());
            ASSERT_LT(off, 1.0f) << cars[i]->name() << " off the rails at step " << step;
            if (i + 1 == cars.size()) continue;
            ASSERT_NEAR(glm::length(cars[i]->position() - cars[i + 1]->position()), gaps[i], 1.0f)
                << cars[i]->name() << " uncoupled at step " << step;
        }
    }
    // A minute at up to 30 u/s takes it well along the line.
    EXPECT_GT(glm::length(loco->position() - at), 900.0f);
}

namespace {

// How far (u) a cart stands off the line its guide holds it on: the guide's forward axis through the guide.
float offGuide(const TrackCart& cart) {
    const engine::Object& guide = *cart.guide;
    engine::Vec3 d = cart.object().position() - guide.position();
    return glm::length(d - guide.forward() * glm::dot(d, guide.forward()));
}

}  // namespace

// The heaviest train of the fleet (eight tank wagons, the heaviest locomotive) on the steepest grade of any
// journey (the downloadable route's 19 per mille on track L): held there by its brakes, then pulled up the grade,
// every car stays on the line its guide holds.
TEST_F(GeneratedWorld, HeaviestTrainKeepsToItsGuidesOnTheSteepestGrade) {
    engine::Log::setEcho(false);
    std::string text, error;
    std::shared_ptr<engine::Prefab> route = routeBundle(text);
    ASSERT_NE(route, nullptr);
    engine::Runtime rt;
    engine::Scene& scene = rt.resetScene("route");
    scene.instantiate(*route, engine::Vec3(0), engine::math::identity());
    std::vector<Track*> pieces = chain(*findAny(scene, "Track L"));
    ASSERT_GT(pieces.size(), 100u);
    auto slope = [](const Track& t) {
        engine::Vec3 along = t.TrackAbsoluteEnd().position - t.TrackAbsoluteStart().position;
        return along.y / glm::length(along);  // rise per u
    };
    // The train stands with its last car on the steepest piece, well inside the grade.
    std::size_t steepest = 0;
    for (std::size_t i = 20; i < pieces.size(); ++i)
        if (std::fabs(slope(*pieces[i])) > std::fabs(slope(*pieces[steepest]))) steepest = i;
    EXPECT_GT(std::fabs(slope(*pieces[steepest])), 0.0185f);
    Track* start = pieces[steepest + 8];
    EXPECT_NEAR(slope(*start), slope(*pieces[steepest]), 0.001f) << "the whole train on the grade";

    auto coaches = std::dynamic_pointer_cast<engine::Prefab>(assets.load("trains/coach-set-5.prefab.json", typeid(engine::Prefab), error));
    auto engineT = std::dynamic_pointer_cast<engine::Prefab>(assets.load("trains/locomotive-6.prefab.json", typeid(engine::Prefab), error));
    ASSERT_TRUE(coaches && engineT) << error;
    engine::Object* train = scene.instantiate(*coaches, start->TrackAbsoluteStart().position, start->TrackAbsoluteStart().rotation);
    engine::Object* placeholder = train->children().front();
    engine::Object* loco = scene.instantiate(*engineT, placeholder->position(), placeholder->rotation());
    scene.destroyImmediate(placeholder);
    loco->setParent(train);
    loco->setAsFirstSibling();
    const std::vector<engine::Object*> cars = train->children();
    ASSERT_EQ(cars.size(), 9u);
    for (engine::Object* car : cars) car->getComponent<TrackCart>()->_currentTrack = start;
    loco->getComponent<engine::ConfigurableJoint>()->setConnectedBody(cars[1]->getComponent<engine::Rigidbody>());
    for (Track* t : pieces) t->brakes->maxForce = 10;  // the cab's full brake

    float worst = 0;  // u off the guides
    auto watch = [&](int seconds) {
        for (int step = 0; step < 50 * seconds; ++step) {
            rt.frame(0.02f);
            if (step < 50) continue;  // the cars find their own pieces in the first second
            for (engine::Object* car : cars) {
                const TrackCart& cart = *car->getComponent<TrackCart>();
                ASSERT_TRUE(cart.CurrentTrack() && cart.guide) << car->name() << " left the track";
                worst = std::max(worst, offGuide(cart));
            }
        }
    };
    watch(5);
    engine::Vec3 held = loco->position();
    watch(5);
    EXPECT_LT(glm::distance(loco->position(), held), 0.05f) << "the brakes hold the train on the grade";

    // Up the grade at the cab's full throttle.
    const bool upIsForward = slope(*start) > 0;
    for (Track* t : pieces) {
        t->brakes->maxForce = 0;
        t->acceleration->targetSpeed = 30;  // u/s
        t->acceleration->maxForce = 5;
        t->acceleration->direction = upIsForward ? Direction::Forward : Direction::Backward;
    }
    watch(20);
    EXPECT_GT(std::fabs(loco->position().y - held.y), 1) << "it climbed";
    EXPECT_GT(loco->position().y, held.y) << "up, not down";
    EXPECT_LT(worst, 0.001f) << "u off the guides";
}

// The level crossing: the horn reward of its zone, the road vehicles that wait at its barriers and drive on,
// and the volumes that release and remove them.
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Text.h"
#include "game/data/CoinManager.h"
#include "game/level/LevelTimer.h"
#include "game/presentation/CarMover.h"
#include "game/presentation/CrossingBarrier.h"
#include "game/presentation/CrossingHoldLine.h"
#include "game/presentation/RewardNotice.h"
#include "game/presentation/RoadCrossingEntryPoint.h"
#include "game/presentation/RoadCrossingExitPoint.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/TrafficVehicle.h"
#include "game/presentation/stopCar.h"
#include "tests/presentation/SoundFixture.h"

namespace {

using namespace sound_test;

// Makes a trigger box centred on `at` and returns the collider, from which callers reach the
// object to add the script that reacts to it.
engine::BoxCollider* volume(engine::Scene& scene, const std::string& name, const Vec3& at, const Vec3& size,
                            Object* parent = nullptr) {
    Object* o = scene.createObject(name, parent);
    o->setPosition(at);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setTrigger(true);
    return box;
}

// A level with its timer, wallet balance, reward notice and the sound manager's horn, and crossing zones whose
// volumes the test enters by hand, as the physics would.
class CrossingZoneTest : public SoundFixture {
protected:
    // Both points are children of `group`, which the exit switches off once the zone has been
    // used.
    struct Zone {
        Object* group;
        RoadCrossingEntryPoint* entry;
        RoadCrossingExitPoint* exit;
    };

    CrossingZoneTest() {
        loco = locomotive();
        locoCollider = loco->addComponent<engine::BoxCollider>();
        Object* manager = scene.createObject("Sound Manager All Sources");
        // The manager stays inactive while it is put together, so its horn source is set before
        // the component first becomes active.
        manager->setActive(false);
        sound = manager->addComponent<SoundManager>();
        sound->_hornSound = source(manager, "horn");
        manager->setActive(true);
        timer = scene.createObject("Level Time and XP")->addComponent<LevelTimer>();
        Object* noticeObject = scene.createObject("Reward Notice");
        notice = noticeObject->addComponent<RewardNotice>();
        notice->_text = scene.createObject("Reward Notice Text", noticeObject)->addComponent<engine::Text>();
        // The balance lives in a static and in the stored preference, and the tests check both.
        // The same 2500 is the base that coinsWon subtracts, so the two must change together.
        CoinManager::coin = 2500;
        Pref::set(Keys::Coin, 2500);
    }

    Zone zone(const std::string& name) {
        Object* group = scene.createObject(name);
        auto* in = volume(scene, name + " Entry", {}, Vec3(10), group)->object().addComponent<RoadCrossingEntryPoint>();
        auto* out = volume(scene, name + " Exit", {}, Vec3(10), group)->object().addComponent<RoadCrossingExitPoint>();
        // Runs the entry point's start-up now. That start-up closes whichever zone is open, so a
        // zone must be made before another is entered, not while the train is inside one.
        frames();
        return {group, in, out};
    }

    // Holds the horn for `heldFrames` frames; the extra frame after the release lets it take
    // effect before the next action.
    void horn(int heldFrames) {
        sound->HornPressedON();
        frames(heldFrames);
        sound->HornPressedOFF();
        frames();
    }

    int coinsWon() const { return CoinManager::coin - 2500; }

    Object* loco = nullptr;
    engine::BoxCollider* locoCollider = nullptr;
    SoundManager* sound = nullptr;
    LevelTimer* timer = nullptr;
    RewardNotice* notice = nullptr;
};

TEST_F(CrossingZoneTest, AHornInsideTheZonePaysOnceAtTheExit) {
    struct Case {
        const char* what;
        bool hornBefore, hornInside, hornTwiceInside;
        int reward;
    };
    // The reward is a flat 100 for a horn between entry and exit. A second horn adds nothing, and
    // one before the entry neither earns nor spoils it.
    const Case cases[] = {
        {"no horn", false, false, false, 0},
        {"horn only before the entry", true, false, false, 0},
        {"horn inside", false, true, false, 100},
        {"horn twice inside", false, true, true, 100},
        {"horn before and inside", true, true, false, 100},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene and these values are static, so each case has to start from
        // the same balance and no experience.
        CoinManager::coin = 2500;
        Pref::set(Keys::Coin, 2500);
        LevelTimer::earningXP = 0;
        Zone z = zone("Zone " + std::to_string(++n));
        EXPECT_FALSE(RoadCrossingEntryPoint::_roadEntryPoint) << "an entry point's start-up closes any zone";
        if (c.hornBefore) horn(5);
        z.entry->onTriggerEnter(*locoCollider);
        EXPECT_TRUE(RoadCrossingEntryPoint::_roadEntryPoint);
        if (c.hornInside) horn(5);
        if (c.hornTwiceInside) horn(5);
        frames(10);
        EXPECT_EQ(coinsWon(), 0) << "nothing is paid before the exit";
        z.exit->onTriggerEnter(*locoCollider);
        EXPECT_FALSE(RoadCrossingEntryPoint::_roadEntryPoint);
        EXPECT_FALSE(z.group->activeSelf()) << "the zone is spent";
        EXPECT_EQ(coinsWon(), c.reward);
        EXPECT_EQ(Pref::get(Keys::Coin), 2500 + c.reward) << "the coins are kept";
        EXPECT_EQ(LevelTimer::earningXP, float(c.reward));
        EXPECT_EQ(notice->_text->object().activeSelf(), c.reward > 0);
        // The horn record is cleared at the exit, so it cannot pay again in the next zone.
        EXPECT_EQ(SoundManager::_hornPlayDetact, 0);
        // 200 frames are 4 s at the 0.02 s per frame that seconds() below counts with.
        frames(200);  // the notice goes after a few seconds
        EXPECT_FALSE(notice->_text->object().activeSelf());
    }
}

TEST_F(CrossingZoneTest, EachZonePaysForItsOwnHornAndOnlyThePlayersLocomotiveCounts) {
    // Both zones are made before either is entered, because an entry point's start-up would close
    // an open one.
    Zone first = zone("First"), second = zone("Second");
    Object* other = scene.createObject("Coach");
    other->setTag("player_coach");
    auto* coach = other->addComponent<engine::BoxCollider>();

    first.entry->onTriggerEnter(*coach);
    EXPECT_FALSE(RoadCrossingEntryPoint::_roadEntryPoint) << "a coach opens nothing";
    first.entry->onTriggerEnter(*locoCollider);
    EXPECT_FALSE(first.entry->object().getComponent<engine::BoxCollider>()->enabled()) << "the entry is spent";
    first.exit->onTriggerEnter(*coach);
    EXPECT_TRUE(RoadCrossingEntryPoint::_roadEntryPoint);
    first.exit->onTriggerEnter(*locoCollider);
    // This horn comes after the first exit and before the second entry, so it counts for neither
    // zone. The first zone had no horn inside it, and the total of 100 comes from the second
    // alone.
    horn(5);  // between the zones
    second.entry->onTriggerEnter(*locoCollider);
    horn(5);
    second.exit->onTriggerEnter(*locoCollider);
    EXPECT_EQ(coinsWon(), 100);
    EXPECT_EQ(LevelTimer::earningXP, 100);
}

TEST(TrafficVehicle, SpeedComesFromTheRearWheelRoundedHalfToEven) {
    struct Case {
        float radius, rpm, kmh;
    };
    // The expected values agree with 2 * 3 * radius * rpm * 60 / 1000, with 3 as the circle
    // factor; pi would turn the first case into 18.85 and so 19. At radius 0.5, 25 rpm gives 4.5
    // and 75 rpm gives 13.5, ties that go to the even 4 and 14. A negative rpm keeps its sign.
    const Case cases[] = {{0.5f, 100, 18}, {0.5f, 25, 4}, {0.5f, 75, 14}, {0.35f, 0, 0}, {0.5f, -100, -18}};
    for (const Case& c : cases) EXPECT_EQ(TrafficVehicle::wheelSpeed(c.radius, c.rpm), c.kmh) << c.radius << " " << c.rpm;
}

TEST(TrafficVehicle, RearWheelsDriveBelowTopSpeedAndBrakeOnlyWhenToldToAtTheFront) {
    struct Case {
        const char* what;
        float speed;
        bool inSector, isBreaking, reversing, isBreakFront;
        float motor;
        // Empty means that no brake torque is given at all, which is a different result from a
        // torque of 0.
        std::optional<float> brake;
    };
    // maxTorque 50, topSpeed 150, decellarationSpeed 10
    const Case cases[] = {
        {"cruising", 18, false, false, false, false, 50, 0.0f},
        {"at top speed", 150, false, false, false, false, 50, 0.0f},
        {"reversing", 18, false, false, true, false, -50, 0.0f},
        {"above top speed", 151, false, false, false, false, 0, std::nullopt},
        {"held in a sector", 18, true, false, false, true, 0, 10.0f},
        {"in a sector, no front brake", 18, true, false, false, false, 0, std::nullopt},
        {"braking, slow", 19, false, true, false, false, 50, std::nullopt},
        {"braking, 20 and up", 20, false, true, false, true, 0, 10.0f},
    };
    // Each case uses a fresh vehicle outside any scene, so the torque, top speed and brake
    // strength are the class defaults noted above. Both limits are tested at their edge: 150 still
    // drives and 151 does not, while braking cuts the motor at 20 but not at 19.
    for (const Case& c : cases) {
        TrafficVehicle v;
        v.currentSpeed = c.speed;
        v.inSector = c.inSector;
        v.isBreaking = c.isBreaking;
        v.reversing = c.reversing;
        v.isBreakFront = c.isBreakFront;
        TrafficVehicle::RearWheels w = v.rearWheels();
        EXPECT_EQ(w.motorTorque, c.motor) << c.what;
        EXPECT_EQ(w.brakeTorque, c.brake) << c.what;
    }
}

// A road along +X on a floor, a crossing's barrier at x = 0 with two queued hold lines before it, two cars
// that come up the road on their wheel colliders, and the road's end at x = 100.
class CrossingTrafficTest : public SoundFixture {
protected:
    CrossingTrafficTest() {
        Object* floor = scene.createObject("Road");
        floor->setPosition({0, -0.5f, 0});
        floor->addComponent<engine::BoxCollider>()->setSize({400, 1, 20});
        Object* shut = scene.createObject("Barrier");
        barrier = shut->addComponent<CrossingBarrier>();
        arm = scene.createObject("Arm", shut);
        barrier->_arms.push_back(arm);
        for (int i = 0; i < 2; ++i) barrier->_lamps.push_back(scene.createObject("Lamp", shut));
        CrossingHoldLine* ahead = nullptr;
        // Each hold volume is 11 m long and ends at `from`: the first covers x = -14 to -3, the
        // second -30 to -19. The limits in the queue test come from these numbers. The line
        // nearest the barrier is made first, so that the next one can point to it as the line
        // ahead.
        for (float from : {-3.0f, -19.0f}) {
            auto* hold = volume(scene, "Hold", {from - 5.5f, 1.5f, 0}, {11, 3, 3})->object().addComponent<CrossingHoldLine>();
            hold->_barrier = barrier;
            hold->_ahead = ahead;
            ahead = hold;
        }
        volume(scene, "Road End", {100, 1, 0}, {4, 4, 4})->object().addComponent<stopCar>();
        Object* mover = scene.createObject("Mover");
        release = mover->addComponent<CarMover>();
        // The car nearer the barrier comes first; the tests rely on cars[0] leading the queue. The
        // 16 m between the cars equals the spacing of the hold lines.
        for (float x : {-48.0f, -64.0f}) release->cars.push_back(car(x));
        Object* player = scene.createObject("Locomotive");
        player->setTag("player_engine");
        loco = player->addComponent<engine::BoxCollider>();
        frames();
    }

    // A 1000 kg car facing +X, its body's collider tagged "car" as the road's volumes expect.
    Object* car(float x) {
        Object* o = scene.createObject("Car");
        // At this height the wheel centres are at 0.85 - 0.25 = 0.6, so a wheel of radius 0.35
        // starts with its lowest point 0.25 m above the road. At z = -2 the 1.8 m wide body
        // reaches from -2.9 to -1.1 and so overlaps the hold volumes, which span -1.5 to 1.5.
        o->setPosition({x, 0.85f, -2});
        o->setRotation(engine::math::euler(0, 90, 0));
        auto* body = o->addComponent<engine::Rigidbody>();
        body->setMass(1000);
        body->setAngularDrag(2);
        Object* shell = scene.createObject("Car Body", o);
        shell->setTag("car");
        shell->setLocalPosition({0, -0.55f, 0});
        auto* box = shell->addComponent<engine::BoxCollider>();
        // The length of 4.2 m is where the 2.1 in the queue test comes from: the distance from the
        // car's centre to its nose.
        box->setSize({1.8f, 1, 4.2f});
        box->setCenter({0, 0.85f, 0});
        auto* drive = o->addComponent<TrafficVehicle>();
        drive->rigidbody = body;
        // These replace the class defaults, which the test of rearWheels above relies on, with
        // values for a 1000 kg car.
        drive->maxTorque = 400;
        drive->topSpeed = 25;
        drive->decellarationSpeed = 3000;
        // The slots and corners are matched by index, so both lists must keep the order front
        // left, front right, rear left, rear right.
        engine::Ref<engine::WheelCollider>* slots[] = {&drive->wheelFL, &drive->wheelFR, &drive->wheelRL, &drive->wheelRR};
        const Vec3 corners[] = {{-0.8f, -0.25f, 1.4f}, {0.8f, -0.25f, 1.4f}, {-0.8f, -0.25f, -1.4f}, {0.8f, -0.25f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            Object* w = scene.createObject("Wheel", o);
            w->setLocalPosition(corners[i]);
            auto* wheel = w->addComponent<engine::WheelCollider>();
            wheel->radius = 0.35f;
            *slots[i] = wheel;
        }
        return o;
    }

    float speedOf(const engine::Ref<Object>& o) const { return glm::length(o->getComponent<engine::Rigidbody>()->velocity()); }
    // Assumes frames of 0.02 s; a remainder shorter than a frame is dropped.
    void seconds(float s) { frames(int(s / 0.02f)); }
    // u that `o` moves along the road in `s` seconds.
    float travel(const engine::Ref<Object>& o, float s) {
        // Measuring runs the simulation on, so two calls in a row cover successive stretches of
        // time, not the same one. `o` must still exist at the end.
        const float from = o->position().x;
        seconds(s);
        return std::abs(o->position().x - from);
    }

    CrossingBarrier* barrier = nullptr;
    Object* arm = nullptr;
    CarMover* release = nullptr;
    engine::BoxCollider* loco = nullptr;
};

TEST_F(CrossingTrafficTest, CarsWaitAtTheShutBarrierOneBehindTheOtherAndDriveOnToTheRoadsEnd) {
    for (const auto& c : release->cars) EXPECT_FALSE(c->activeSelf()) << "the cars wait for the train";
    // The barrier is shut before the cars are released, so they find the road closed when they
    // arrive.
    barrier->onTriggerEnter(*loco);
    release->onTriggerEnter(*loco);
    for (const auto& c : release->cars) EXPECT_TRUE(c->activeSelf());
    // The first car has about 45 m to go, some 6 to 7 s at its top speed of 25 km/h. The rest is
    // for pulling away, braking and coming to a stop.
    seconds(19);
    // The references are copied so that they can be tested after the cars are gone: a Ref is false
    // once its object has been destroyed.
    const engine::Ref<Object> first = release->cars[0], second = release->cars[1];
    ASSERT_TRUE(first && second);
    EXPECT_LT(travel(first, 1), 0.1f);
    EXPECT_LT(travel(second, 1), 0.1f);
    // The hold volume begins at -14 and the nose is 2.1 m ahead of the centre, so a centre beyond
    // -16.1 means that the car has reached the volume. A centre below -2.1 keeps the nose short of
    // the barrier at x = 0.
    EXPECT_GT(first->position().x, -14 - 2.1f) << "the first car waits at the barrier";
    EXPECT_LT(first->position().x, -2.1f) << "and short of it";
    // Centres 8 m apart leave at least 3.8 m between two cars of 4.2 m.
    EXPECT_LT(second->position().x, first->position().x - 8) << "the next one waits behind it";
    EXPECT_GT(second->position().x, -30 - 2.1f);
    EXPECT_NEAR(glm::degrees(glm::angle(arm->localRotation())), 0, 0.5f) << "the arm is down";

    barrier->onTriggerExit(*loco);
    EXPECT_LT(travel(first, 1), 0.1f) << "the cars wait until the arm is up";
    // With the second spent in travel() this makes 3.5 s since the train left, by which time the
    // arm must be fully raised.
    seconds(2.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(arm->localRotation())), barrier->_raiseDegrees, 0.5f);
    seconds(2);
    EXPECT_GT(speedOf(first), 2) << "the cars drive on";
    // The second car has roughly 120 m to the volume at the road's end, about 17 s at top speed,
    // so 25 s is enough for both.
    seconds(25);
    EXPECT_FALSE(first) << "removed at the road's end";
    EXPECT_FALSE(second);
}

TEST_F(CrossingTrafficTest, TheLampsFlashInTurnOnlyWhileTheRoadIsShut) {
    auto lit = [&] { return std::vector<bool>{barrier->_lamps[0]->activeSelf(), barrier->_lamps[1]->activeSelf()}; };
    EXPECT_EQ(lit(), (std::vector<bool>{false, false}));
    barrier->onTriggerEnter(*loco);
    frames();
    EXPECT_EQ(lit(), (std::vector<bool>{true, false}));
    // One flash period passes the light from the first lamp to the second; the two are never
    // expected to be lit together.
    seconds(barrier->_flashSeconds);
    EXPECT_EQ(lit(), (std::vector<bool>{false, true}));
    barrier->onTriggerExit(*loco);
    frames();
    EXPECT_EQ(lit(), (std::vector<bool>{false, false}));
}

TEST_F(CrossingTrafficTest, TheMoverPassesOverADestroyedCarAndOnlyThePlayersLocomotiveReleases) {
    Object* coach = scene.createObject("Coach");
    coach->setTag("player_coach");
    release->onTriggerEnter(*coach->addComponent<engine::BoxCollider>());
    EXPECT_FALSE(release->cars[0]->activeSelf());
    // Destroyed at once, with no frame in between, so the list still has an entry for the car but
    // its reference is already empty. The mover has to step over it and still release the car
    // after it.
    scene.destroyImmediate(release->cars[0].get());
    release->onTriggerEnter(*loco);
    EXPECT_TRUE(release->cars[1]->activeSelf());
}

}  // namespace

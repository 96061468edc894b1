// The level crossings of the generated lines: each has its barriers and lamps, four cars on wheel colliders
// that its mover releases, hold lines before both barriers and removal volumes at the road's ends; and each
// layout group whose journeys pass it has a zone facing its way, with the bell at the road.
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Text.h"
#include "game/presentation/CarMover.h"
#include "game/presentation/CrossingBarrier.h"
#include "game/presentation/CrossingHoldLine.h"
#include "game/presentation/RewardNotice.h"
#include "game/presentation/RoadCrossingEntryPoint.h"
#include "game/presentation/RoadCrossingExitPoint.h"
#include "game/presentation/TrafficVehicle.h"
#include "game/presentation/stopCar.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;

namespace {

// Collects the components in depth-first order, an object's own before its children's. It does not
// ask whether an object is active, so switched-off cars and scenery sets are found too. The
// std::function is there because the lambda calls itself by name.
template <class T>
std::vector<T*> all(engine::Object& root) {
    std::vector<T*> out;
    std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
        for (engine::Object* c : o.children()) walk(*c);
    };
    walk(root);
    return out;
}

template <class T>
std::vector<T*> all(const engine::Scene& s) {
    std::vector<T*> out;
    for (engine::Object* r : s.roots())
        for (T* t : all<T>(*r)) out.push_back(t);
    return out;
}

// Checks one crossing, starting from its barrier; the barrier's parent is taken as the crossing's
// root. A failed ASSERT leaves this function only, so the caller's loop still goes on to the next
// barrier.
void expectCrossing(CrossingBarrier& barrier) {
    const std::string name = barrier.object().name();
    engine::Object* crossing = barrier.object().parent();
    ASSERT_NE(crossing, nullptr) << name;
    EXPECT_EQ(barrier._arms.size(), 2u) << name;
    EXPECT_EQ(barrier._lamps.size(), 4u) << name;
    for (const auto& lamp : barrier._lamps) EXPECT_FALSE(lamp->activeSelf()) << name << ": lamps start dark";
    auto* mover = barrier.object().getComponent<CarMover>();
    ASSERT_NE(mover, nullptr) << name << ": the cars go as the barriers come down";
    ASSERT_EQ(mover->cars.size(), 4u) << name;
    std::set<float> headings;
    for (const auto& car : mover->cars) {
        ASSERT_TRUE(car) << name;
        EXPECT_FALSE(car->activeSelf()) << car->name();
        auto* drive = car->getComponent<TrafficVehicle>();
        ASSERT_NE(drive, nullptr) << car->name();
        for (const auto* w : {&drive->wheelFL, &drive->wheelFR, &drive->wheelRL, &drive->wheelRR}) EXPECT_TRUE(*w) << car->name();
        EXPECT_LT(drive->topSpeed, 40) << car->name() << ": a country road's pace";
        // Only the car's direct children are looked at, and one part must carry both the tag and
        // the box collider. Two such parts would make one car count twice for the road's volumes.
        int tagged = 0;
        for (engine::Object* part : car->children())
            if (part->compareTag("car") && part->getComponent<engine::BoxCollider>()) ++tagged;
        EXPECT_EQ(tagged, 1) << car->name() << ": the road's volumes know a car by its body";
        // Turns the car's forward axis into the crossing's own frame, where the road runs along x,
        // so the result does not depend on how the crossing lies in the world. Rounding absorbs
        // small errors, and the set folds four cars into the two directions; a car standing across
        // the road would add a 0.
        headings.insert(std::round((glm::inverse(crossing->rotation()) * car->rotation() * engine::Vec3(0, 0, 1)).x));
    }
    EXPECT_EQ(headings, (std::set<float>{-1, 1})) << name << ": cars come down both sides of the road";
    auto holds = all<CrossingHoldLine>(*crossing);
    EXPECT_EQ(holds.size(), 4u) << name;
    // Each hold line must name this very barrier: a line tied to another crossing would hold cars
    // by the wrong arms.
    for (CrossingHoldLine* h : holds) EXPECT_EQ(h->_barrier.get(), &barrier) << h->object().name();
    EXPECT_EQ(all<stopCar>(*crossing).size(), 2u) << name << ": each side's cars leave at the far end";
}

// A zone: its exit shares its group with one entry, which lies on the other side of the road.
void expectZone(RoadCrossingExitPoint& exit, bool withBell) {
    engine::Object* zone = exit.object().parent();
    ASSERT_NE(zone, nullptr);
    auto entries = all<RoadCrossingEntryPoint>(*zone);
    ASSERT_EQ(entries.size(), 1u) << zone->name();
    auto* in = entries[0]->object().getComponent<engine::BoxCollider>();
    auto* out = exit.object().getComponent<engine::BoxCollider>();
    ASSERT_TRUE(in && out && in->isTrigger() && out->isTrigger()) << zone->name();
    // The product is negative only if the two centres lie on opposite sides of the zone's z = 0,
    // where the road is: -60 and 20 give -1200, while 60 and 20 give 1200. A centre at 0 fails as
    // well.
    EXPECT_LT(in->center().z * out->center().z, 0) << zone->name() << ": the road lies between entry and exit";
    EXPECT_GT(std::abs(in->center().z), std::abs(out->center().z)) << zone->name() << ": the horn is due before the road";
    auto* bell = entries[0]->object().getComponent<engine::AudioSource>();
    // A source without a clip counts as no bell, so both the component and its clip must be there
    // when withBell is true.
    EXPECT_EQ(bell != nullptr && bell->clip != nullptr, withBell) << zone->name();
}

}  // namespace

TEST_F(GeneratedWorld, EveryCrossingOfTheMainLineHasBarriersTrafficAndAZoneForEachWayItIsDriven) {
    engine::Scene& s = load(kScene);
    auto barriers = all<CrossingBarrier>(s);
    EXPECT_EQ(barriers.size(), 3u) << "the line's three road crossings";
    for (CrossingBarrier* b : barriers) expectCrossing(*b);
    // Crossing 1 is passed by groups 0 and 1 (track A both ways); 2 and 3 by all four (track B too).
    auto exits = all<RoadCrossingExitPoint>(s);
    // Two zones at crossing 1 and four each at crossings 2 and 3 make 2 + 4 + 4 = 10.
    EXPECT_EQ(exits.size(), 10u);
    for (RoadCrossingExitPoint* exit : exits) {
        expectZone(*exit, true);
        // Climbs from the exit to its zone, then to the zone's holder, then to the scenery set of
        // a layout group. Another level in the generated hierarchy would make this read the wrong
        // name.
        const std::string set = exit->object().parent()->parent()->parent()->name();
        EXPECT_TRUE(set == "_howarahToLucknow" || set == "_LucknowTohowarah" || set == "_DelhiToAgra" || set == "_AgraToDelhi")
            << exit->object().name() << " lies in " << set << ", which no journey switches on";
    }
    engine::Object* notice = findAny(s, "Reward Notice");
    ASSERT_NE(notice, nullptr);
    auto* shown = notice->getComponent<RewardNotice>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->_text);
}

TEST_F(GeneratedWorld, TheDownloadedRoutesCrossingsHaveTheirTrafficAndZones) {
    std::string side;
    // The pointers gathered below point into this prefab, so it has to be held until the checks
    // are done.
    std::shared_ptr<engine::Prefab> route = routeBundle(side);
    ASSERT_NE(route, nullptr);
    // The prefab is searched from its root without being placed in a scene, which is why the
    // overload for a single object is used.
    auto barriers = all<CrossingBarrier>(*route->root());
    EXPECT_EQ(barriers.size(), 3u);
    for (CrossingBarrier* b : barriers) expectCrossing(*b);
    auto exits = all<RoadCrossingExitPoint>(*route->root());
    EXPECT_GE(exits.size(), 3u);
    for (RoadCrossingExitPoint* exit : exits) expectZone(*exit, true);
}

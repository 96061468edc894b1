// The people of the generated main line: a crowd on every station's platforms, shown and hidden by volumes
// in the scenery sets of the groups that pass it, and walkers on loops by the station buildings.
#include <map>
#include <set>

#include "engine/render/Animator.h"
#include "game/presentation/AIWayPoints.h"
#include "game/presentation/BezierMover.h"
#include "game/presentation/PeopleAnimStart.h"
#include "game/presentation/PeopleAnimStop.h"
#include "game/presentation/PeopleAnimationController.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;

namespace {

// Appends to out without clearing it, so calls for several roots build up one list. Inactive
// objects are included, which matters because crowds and scenery sets start switched off.
template <class T>
void collect(engine::Object& o, std::vector<T*>& out) {
    for (T* t : o.getComponents<T>()) out.push_back(t);
    for (engine::Object* c : o.children()) collect(*c, out);
}

template <class T>
std::vector<T*> all(const engine::Scene& s) {
    std::vector<T*> out;
    for (engine::Object* r : s.roots()) collect(*r, out);
    return out;
}

// The order objects are met in a depth-first walk, as start-up meets them.
std::map<const engine::Object*, int> walkOrder(const engine::Scene& s) {
    std::map<const engine::Object*, int> order;
    std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
        // The size is read before the new key goes in, so the first object gets 0 and the next 1.
        // Only the comparison of two positions is used, not their values.
        order[&o] = int(order.size());
        for (engine::Object* c : o.children()) walk(*c);
    };
    for (engine::Object* r : s.roots()) walk(*r);
    return order;
}

}  // namespace

TEST_F(GeneratedWorld, EveryStationHasACrowdThatTheTrainsOfEachGroupShowAndHide) {
    engine::Scene& s = load(kScene);
    const char* stations[] = {"S1", "H12", "S2", "S3", "S6", "S4", "S5", "S7"};
    auto starts = all<PeopleAnimStart>(s);
    auto stops = all<PeopleAnimStop>(s);
    // The walk covers the whole scene, so each volume found above has a position in this map.
    auto order = walkOrder(s);
    for (const char* id : stations) {
        SCOPED_TRACE(id);
        engine::Object* crowd = findAny(s, std::string("Crowd ") + id);
        ASSERT_NE(crowd, nullptr);
        EXPECT_FALSE(crowd->activeSelf()) << "nobody waits until a train comes";
        EXPECT_GE(crowd->children().size(), 15u);
        for (engine::Object* person : crowd->children()) {
            auto* character = person->getComponent<PeopleAnimationController>();
            ASSERT_NE(character, nullptr) << person->name();
            EXPECT_NE(person->getComponent<engine::Animator>(), nullptr) << person->name();
            EXPECT_TRUE(character->charState >= 1 && character->charState <= 4) << person->name();
        }
        // Each group's pair shows it before the station and hides it after, in its own scenery set.
        std::map<const engine::Object*, std::pair<PeopleAnimStart*, PeopleAnimStop*>> byGroup;
        // The key is the volume's grandparent, the scenery set of one group. Either loop may
        // create the entry and leaves the other pointer null, so a start without its stop, or a
        // stop without its start, shows up in the check of both below.
        for (PeopleAnimStart* a : starts)
            if (a->stationPeople.get() == crowd) byGroup[a->object().parent()->parent()].first = a;
        for (PeopleAnimStop* b : stops)
            if (b->stationPeople.get() == crowd) byGroup[b->object().parent()->parent()].second = b;
        // Without this, a crowd that no volume refers to would pass, since the loop below would
        // have nothing to go through.
        EXPECT_FALSE(byGroup.empty());
        for (const auto& [set, pair] : byGroup) {
            ASSERT_TRUE(pair.first && pair.second) << set->name();
            EXPECT_FALSE(set->activeSelf()) << set->name() << " is switched on by its journeys only";
            EXPECT_LT(order[&pair.first->object()], order[&pair.second->object()])
                << "the stop volume starts after the start volume, so a first station's crowd stays shown";
        }
    }
    // Journeys 1, 2 and 5 (group 0) start at Londan, journeys 4 and 6 (group 1) at Bristol; group 1 only ends at
    // Londan.
    std::set<std::pair<std::string, std::string>> shownAtStart;
    // Gathers pairs of crowd and scenery set from the stop volumes marked main. The pair matters,
    // not the crowd alone: "Crowd S1" must be there for one direction and absent for the other.
    for (PeopleAnimStop* b : stops)
        if (b->main) shownAtStart.insert({b->stationPeople->name(), b->object().parent()->parent()->name()});
    EXPECT_TRUE(shownAtStart.count({"Crowd S1", "_howarahToLucknow"}));
    EXPECT_TRUE(shownAtStart.count({"Crowd S5", "_LucknowTohowarah"}));
    EXPECT_FALSE(shownAtStart.count({"Crowd S1", "_LucknowTohowarah"}));
    EXPECT_FALSE(shownAtStart.count({"Crowd S2", "_howarahToLucknow"}));
}

TEST_F(GeneratedWorld, WalkersGoRoundLoopsByTheStationBuildingsBothWays) {
    engine::Scene& s = load(kScene);
    auto movers = all<BezierMover>(s);
    // 4 * 5 = 20 walkers; the u keeps the comparison with size() unsigned.
    EXPECT_EQ(movers.size(), 4u * 5) << "four walkers at each of the five station buildings";
    int otherWay = 0;
    for (BezierMover* m : movers) {
        ASSERT_TRUE(m->waypointscontainer) << m->object().name();
        auto* loop = m->waypointscontainer->getComponent<AIWayPoints>();
        ASSERT_NE(loop, nullptr) << m->object().name();
        EXPECT_GE(loop->waypoints.size(), 4u);
        // An empty entry would leave a walker without a point to head for, so each one is checked
        // and not just the count.
        for (const auto& p : loop->waypoints) EXPECT_TRUE(p) << m->object().name();
        // Counts the loops whose check flag is set, which are those walked the other way round.
        otherWay += loop->check;
        EXPECT_NE(m->object().getComponent<PeopleAnimationController>(), nullptr) << m->object().name();
        // activeSelf tells of one object only, so each parent up to "Station People" is asked in
        // turn; a single inactive one would hide the walker. The climb also ends at the root if
        // that name is never met.
        for (const engine::Object* o = &m->object(); o && o->name() != "Station People"; o = o->parent())
            EXPECT_TRUE(o->activeSelf()) << m->object().name() << " walks in every journey";
    }
    // Half of the 20 walkers, 10, must go each way.
    EXPECT_EQ(otherWay, int(movers.size()) / 2);
}

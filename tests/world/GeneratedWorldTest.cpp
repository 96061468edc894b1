/*
 * Loads the generated scenes and the route bundle and checks their geometry and object links
 * against each other and against the JSON side data. The tests find objects by name, take Track
 * pieces or markers from them, and compare positions and directions within small tolerances. One
 * journey check serves both the main scene and the bundle, so the two must share a side data
 * layout. Other tests cover the joins between pieces, switches, crossing trains, the siding's end
 * and the groups that start inactive.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Prefab.h"
#include "game/track/DefinedSwitchTrack.h"
#include "game/track/TrackCart.h"
#include "game/track/TrainSwitchBoundary.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;
using Oxbrin::Track::SimpleTransform;


TEST_F(GeneratedWorld, DrivingSceneJoinsEveryChain) {
    engine::Scene& s = load(kScene);
    // branch means the first piece has a previous one on another line; loop means the last piece
    // runs on to a further piece instead of ending.
    struct Chain {
        const char* name;
        bool branch, loop;
    };
    const Chain chains[] = {{"Track A", false, false},           {"Track B", false, false},
                            {"Branch Goods", true, false},        {"Branch West Loop", true, true},
                            {"Branch East Loop", true, true},     {"Branch Terminus Loop", true, true}};
    for (const Chain& c : chains) {
        SCOPED_TRACE(c.name);
        engine::Object* route = findAny(s, c.name);
        ASSERT_NE(route, nullptr);
        std::vector<Track*> pieces = chain(*route);
        ASSERT_GT(pieces.size(), 10u);
        // Both directions of each link are checked, and the ends must also meet in space; 11
        // pieces give 10 joins. Writing i + 1 < size avoids wrapping an unsigned size.
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i]->NextTrack(), pieces[i + 1]) << i;
            ASSERT_EQ(pieces[i + 1]->PrevTrack(), pieces[i]) << i;
            ASSERT_TRUE(Track::IsAligned(pieces[i]->TrackAbsoluteEnd(), pieces[i + 1]->TrackAbsoluteStart()))
                << "join " << i << ": " << engine::math::toString(pieces[i]->TrackAbsoluteEnd().position) << " vs "
                << engine::math::toString(pieces[i + 1]->TrackAbsoluteStart().position);
        }
        Track* first = pieces.front();
        Track* last = pieces.back();
        // Works both ways: a track that is no branch must have no previous piece at all.
        EXPECT_EQ(first->PrevTrack() != nullptr, c.branch) << "a branch leaves its track's approach piece";
        if (c.branch) {
            EXPECT_TRUE(Track::IsAligned(first->PrevTrack()->TrackAbsoluteEnd(), first->TrackAbsoluteStart()));
            // The approach piece and its next piece share a parent, so the approach's own link
            // stays on the main line and does not enter the branch.
            EXPECT_EQ(first->PrevTrack()->NextTrack()->object().parent(), first->PrevTrack()->object().parent())
                << "whose way on stays the main line";
        }
        if (c.loop) {
            // Back onto its track, exactly on the start of a piece whose own previous piece is the main line.
            ASSERT_NE(last->NextTrack(), nullptr);
            EXPECT_TRUE(Track::IsAligned(last->TrackAbsoluteEnd(), last->NextTrack()->TrackAbsoluteStart()));
            EXPECT_EQ(last->NextTrack()->object().parent(), first->PrevTrack()->object().parent());
            // The joined piece still points back to the main line, so the link from the loop is
            // one way.
            EXPECT_EQ(last->NextTrack()->PrevTrack()->object().parent(), first->PrevTrack()->object().parent());
        } else {
            EXPECT_EQ(last->NextTrack(), nullptr);
            EXPECT_EQ(last->outOfTrack, Track::EndOfLineBehavior::EndStop);
        }
    }
}

namespace {

// Each journey of a side file starts on its start piece, facing along it, with its stops in travel order.
void expectJourneysOnTheirPieces(const engine::Scene& s, const Json& side) {
    // Both side data sets hold eight journeys, and the loop would pass silently on an empty list.
    ASSERT_EQ(side["journeys"].size(), 8u);
    for (const Json& j : side["journeys"]) {
        int n = j["journey"];
        engine::Object* route = findAny(s, j["routeObject"].get<std::string>());
        engine::Object* startPiece = findAny(s, j["startPiece"].get<std::string>());
        ASSERT_NE(route, nullptr) << n;
        ASSERT_NE(startPiece, nullptr) << n;
        EXPECT_TRUE(isDescendant(startPiece, route)) << n;
        Track* t = startPiece->getComponent<Track>();
        ASSERT_NE(t, nullptr) << n;
        engine::Vec3 start(j["start"][0].get<float>(), j["start"][1].get<float>(), j["start"][2].get<float>());
        auto nearest = t->NearestPointAbsolute(start);
        EXPECT_LT(glm::length(nearest.position - start), 0.5f) << "journey " << n;
        // The coach set is turned by the table's yaw; a reverse journey faces against the piece.
        engine::Vec3 facing = engine::math::euler(0, j["yaw"].get<float>(), 0) * engine::math::kForward;
        // The cosine of the angle between the two directions. For a reverse journey a perfect
        // match gives -1, which is negated to 1; the limit, cos 0.5 degrees, is about 0.99996.
        float along = glm::dot(facing, nearest.forward());
        EXPECT_GT(j["reverse"].get<bool>() ? -along : along, std::cos(glm::radians(0.5f))) << "journey " << n;
        // Stop markers in travel order, one per station, the destination last.
        ASSERT_EQ(j["stopMarkers"].size(), j["stations"].size()) << n;
        engine::Vec3 previous = start;
        float travelled = 0;
        for (const Json& marker : j["stopMarkers"]) {
            engine::Object* m = findAny(s, marker.get<std::string>());
            ASSERT_NE(m, nullptr) << marker;
            // Sums straight lines from the start through each stop, so markers out of order can
            // push the total past the journey's length.
            travelled += glm::length(m->position() - previous);
            previous = m->position();
        }
        // Chords between the stops, in travel order, fall a little short of the length along the curves.
        EXPECT_LE(travelled, j["length"].get<float>() + 1) << n;
        // With a length of 1000 the total must lie above 900 and be at most 1001.
        EXPECT_GT(travelled, j["length"].get<float>() * 0.9f) << n;
        EXPECT_EQ(j["stations"].back()["role"], "destination");
        EXPECT_FALSE(findAny(s, j["destinationObject"].get<std::string>())->activeSelf()) << n;
    }
}

}  // namespace

TEST_F(GeneratedWorld, EveryJourneyStartsOnItsStartPieceFacingAlongIt) {
    expectJourneysOnTheirPieces(load(kScene), sideFile());
}

TEST_F(GeneratedWorld, RouteBundleHoldsTheSecondLine) {
    std::string text;
    std::shared_ptr<engine::Prefab> route = routeBundle(text);
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->root()->name(), "mtoa_route");
    // Built in world coordinates: the template's root sits at the origin.
    EXPECT_EQ(route->root()->localPosition(), engine::Vec3(0));
    Json side = Json::parse(text);
    // The bundle's holder takes the place of the loaded scene, so names are looked up there.
    expectJourneysOnTheirPieces(route->holder(), side);
    for (const Json& j : side["journeys"]) {
        EXPECT_GE(j["journey"].get<int>(), 9);
        EXPECT_LE(j["journey"].get<int>(), 16);
    }
}

TEST_F(GeneratedWorld, MenuAndRouteScenesLoad) {
    engine::Scene& menu = load("menu");
    EXPECT_NE(findAny(menu, "Roller"), nullptr);
    EXPECT_NE(findAny(menu, "Station Backdrop"), nullptr);
    EXPECT_NE(findAny(menu, "Garage"), nullptr);
    engine::Scene& route = load("route");
    EXPECT_NE(findAny(route, "Route Holder"), nullptr);
}

TEST_F(GeneratedWorld, LayoutGroupsStartSwitchedOff) {
    engine::Scene& s = load(kScene);
    Json side = sideFile();
    ASSERT_EQ(side["groups"].size(), 4u);
    const char* names[] = {"_howarahToLucknow", "_LucknowTohowarah", "_DelhiToAgra", "_AgraToDelhi"};
    // Entry g of the side data must be the group in names[g], so the order of the two lists
    // matters.
    for (size_t g = 0; g < 4; ++g) {
        const Json& entry = side["groups"][g];
        EXPECT_EQ(entry["object"], names[g]);
        engine::Object* group = findAny(s, names[g]);
        ASSERT_NE(group, nullptr) << names[g];
        EXPECT_FALSE(group->activeSelf()) << names[g];
        // Speed signs sit in the group's own folder, named by the limit they set.
        engine::Object* limits = findAny(s, entry["folders"]["speedLimits"].get<std::string>());
        ASSERT_NE(limits, nullptr) << names[g];
        EXPECT_EQ(limits->parent(), group);
        EXPECT_FALSE(limits->children().empty());
        for (engine::Object* sign : limits->children())
            EXPECT_TRUE(sign->name() == "80" || sign->name() == "120") << sign->name();
    }
    EXPECT_EQ(findAny(s, "G0 Speed Limits")->children().size(), 8u);
}

TEST_F(GeneratedWorld, CrossingTrainsWaitClearOfTheLineOnTheirOwnTrack) {
    engine::Scene& s = load(kScene);
    for (const char* name : {"Crossing West", "Crossing Valley", "Crossing Hill", "Crossing East"}) {
        std::string n(name);
        // Each crossing is a set of objects with a shared prefix: Crossing West gives Crossing
        // West Signal Volume, Crossing West Line Piece and Crossing West Train.
        engine::Object* volume = findAny(s, n + " Signal Volume");
        engine::Object* piece = findAny(s, n + " Line Piece");
        engine::Object* train = findAny(s, n + " Train");
        ASSERT_TRUE(volume && piece && train) << n;
        Track* line = piece->getComponent<Track>();
        // The crossing line passes through the signal's volume, square to the player's track.
        engine::Vec3 at = volume->position();
        EXPECT_LT(glm::length(line->NearestPointAbsolute(at).position - at), 0.5f) << n;
        // A dot product near 0 means a right angle; 0.001 allows about 0.06 degrees.
        EXPECT_NEAR(glm::dot(piece->forward(), volume->forward()), 0.0f, 1e-3f) << n;
        ASSERT_EQ(train->children().size(), 4u) << n;
        for (engine::Object* car : train->children()) {
            EXPECT_EQ(car->getComponent<Oxbrin::Track::TrackCart>()->_currentTrack.get(), line) << n;
            // Measured from the volume's centre for each car, so the nearest one decides.
            EXPECT_GT(glm::length(car->position() - at), 55.0f) << n << " " << car->name();
        }
        EXPECT_EQ(train->children().back()->tag(), "player_ai_lastcoach") << n;
        EXPECT_EQ(train->children().front()->tag(), "ai_train") << n;
    }
}

// Every switch of the line: its approach 150 u before it facing it, its zone on it, and the choice it hands
// over between the approach piece's way on and the branch. Every journey meets at least one.
TEST_F(GeneratedWorld, EveryJourneyMeetsASwitchWithItsApproachAndZone) {
    engine::Scene& s = load(kScene);
    std::map<std::string, std::vector<engine::Vec3>> switchesOfGroup;  // by group object: switch points
    std::vector<const engine::Object*> approaches;
    // Approaches are gathered first and checked afterwards, since the visitor returns bool and the
    // fatal assertions in check need a void function.
    for (engine::Object* root : s.roots())
        root->visit(true, [&](const engine::Object& o) {
            if (o.getComponent<Oxbrin::Track::DefinedSwitchTrack>()) approaches.push_back(&o);
            return true;
        });
    auto check = [&](const engine::Object& o) {
        auto* approach = o.getComponent<Oxbrin::Track::DefinedSwitchTrack>();
        // An approach's name is its base name plus " Approach", so X Approach leads to the zone X
        // Boundary.
        const std::string base = o.name().substr(0, o.name().size() - std::string(" Approach").size());
        SCOPED_TRACE(base);
        engine::Object* zone = findAny(s, base + " Boundary");
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->getComponent<Oxbrin::Track::TrainSwitchBoundary>());
        const engine::Vec3 toSwitch = zone->position() - o.position();
        EXPECT_NEAR(glm::length(toSwitch), 150, 0.5f);
        // At a distance of 150 a dot product above 149 keeps the approach's forward within about 7
        // degrees of the line to the switch.
        EXPECT_GT(glm::dot(toSwitch, o.forward()), 149) << "facing the switch";
        // Forward-facing switches are at the approach piece's end, reverse-facing ones at its start.
        Track* piece = approach->_currentTrack.get();
        ASSERT_NE(piece, nullptr);
        // Facing along the piece's own direction makes the switch a forward one; otherwise the
        // lines below swap end for start and next for previous.
        const bool forward = glm::dot(o.forward(), piece->TrackAbsoluteStart().forward()) > 0;
        const engine::Vec3 at = forward ? piece->TrackAbsoluteEnd().position : piece->TrackAbsoluteStart().position;
        EXPECT_LT(glm::distance(zone->position(), at), 0.01f);
        Track* on = forward ? piece->NextTrack() : piece->PrevTrack();
        Track* left = approach->_leftTrack.get();
        Track* right = approach->_rightTrack.get();
        ASSERT_TRUE(left && right);
        EXPECT_TRUE(on == left || on == right) << "one branch is the way on as the scene starts";
        Track* side = on == left ? right : left;
        EXPECT_EQ(forward ? side->PrevTrack() : side->NextTrack(), piece) << "the other runs back to the approach piece";
        EXPECT_EQ(approach->_turnSide, on == left ? "left" : "right") << "the route keeps to the main line";
        // The branch on the driver's right is the right one.
        const engine::Vec3 ahead = forward ? side->TrackAbsoluteStart().forward() : -side->TrackAbsoluteEnd().forward();
        const engine::Vec3 out = (forward ? side->TrackAbsoluteEnd().position : side->TrackAbsoluteStart().position) - at;
        // Up cross ahead points right: with ahead (0, 0, 1) it is (1, 0, 0), so a far end at (3,
        // 0, 100) from the switch gives 3 and the branch is the right one.
        const float rightward = glm::dot(glm::cross(engine::Vec3(0, 1, 0), ahead), out);
        EXPECT_EQ(side == right, rightward > 0);
        // Climbs to the ancestor directly under Journey Scenery Sets, whose name is the group the
        // side data uses as a key.
        for (const engine::Object* p = &o; p; p = p->parent())
            if (p->parent() && p->parent()->name() == "Journey Scenery Sets") switchesOfGroup[p->name()].push_back(at);
    };
    for (const engine::Object* o : approaches) check(*o);
    const size_t switches = approaches.size();
    EXPECT_EQ(switches, 7u);

    const Json side = sideFile();
    for (const Json& j : side["journeys"]) {
        // A group without switches gets an empty list here, and the check below then fails.
        const std::vector<engine::Vec3>& met = switchesOfGroup[j["groupObject"].get<std::string>()];
        engine::Vec3 start(j["start"][0].get<float>(), j["start"][1].get<float>(), j["start"][2].get<float>());
        engine::Vec3 end(j["stations"].back()["position"][0].get<float>(), 0, j["stations"].back()["position"][2].get<float>());
        // Positive only when the switch lies strictly between the two, in either direction of
        // travel. From 0 to 1000 a switch at 400 gives 400 * 600, while one at 1200 gives 1200 *
        // -200.
        const bool passes = std::any_of(met.begin(), met.end(), [&](const engine::Vec3& p) {
            return (p.z - start.z) * (end.z - p.z) > 0;  // between start and destination along the line
        });
        EXPECT_TRUE(passes) << "journey " << j["journey"];
    }
}

TEST_F(GeneratedWorld, TheSidingEndsAtABlock) {
    engine::Scene& s = load(kScene);
    std::vector<Track*> siding = chain(*findAny(s, "Branch Goods"));
    ASSERT_FALSE(siding.empty());
    engine::Object* block = findAny(s, "block Branch Goods");
    ASSERT_NE(block, nullptr);
    const SimpleTransform end = siding.back()->TrackAbsoluteEnd();
    EXPECT_NEAR(glm::distance(block->position(), end.position), 8, 0.1f);
    // At a distance of 8 a dot product above 7.9 allows a sideways offset of about 1.3, and its
    // sign puts the block before the end.
    EXPECT_GT(glm::dot(end.position - block->position(), end.forward()), 7.9f) << "on the line, short of its end";
    bool crashes = false;
    // One tagged child is enough, whichever direct child it is.
    for (engine::Object* child : block->children()) crashes = crashes || child->compareTag("start_fail_block");
    EXPECT_TRUE(crashes);
}

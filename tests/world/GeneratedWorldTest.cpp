#include <cmath>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Prefab.h"
#include "game/track/TrackCart.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;


TEST_F(GeneratedWorld, DrivingSceneJoinsEveryChain) {
    engine::Scene& s = load(kScene);
    size_t chains = 0;
    for (const char* name : {"Track A", "Track B", "Branch Goods"}) {
        engine::Object* route = findAny(s, name);
        ASSERT_NE(route, nullptr) << name;
        std::vector<Track*> pieces = chain(*route);
        ASSERT_GT(pieces.size(), 10u) << name;
        ++chains;
        EXPECT_EQ(pieces.front()->PrevTrack() == nullptr, std::string(name) != "Branch Goods") << name;
        EXPECT_EQ(pieces.back()->NextTrack(), nullptr) << name;
        EXPECT_EQ(pieces.back()->outOfTrack, Track::EndOfLineBehavior::EndStop) << name;
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i]->NextTrack(), pieces[i + 1]) << name << " " << i;
            ASSERT_EQ(pieces[i + 1]->PrevTrack(), pieces[i]) << name << " " << i;
            ASSERT_TRUE(Track::IsAligned(pieces[i]->TrackAbsoluteEnd(), pieces[i + 1]->TrackAbsoluteStart()))
                << name << " join " << i << ": " << engine::math::toString(pieces[i]->TrackAbsoluteEnd().position)
                << " vs " << engine::math::toString(pieces[i + 1]->TrackAbsoluteStart().position);
        }
    }
    // The siding leaves track B exactly where its approach piece ends.
    Track* approach = chain(*findAny(s, "Branch Goods")).front()->PrevTrack();
    ASSERT_NE(approach, nullptr);
    EXPECT_TRUE(Track::IsAligned(approach->TrackAbsoluteEnd(), chain(*findAny(s, "Branch Goods")).front()->TrackAbsoluteStart()));
    EXPECT_EQ(chains, 3u);
}

namespace {

// Each journey of a side file starts on its start piece, facing along it, with its stops in travel order.
void expectJourneysOnTheirPieces(const engine::Scene& s, const Json& side) {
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
        float along = glm::dot(facing, nearest.forward());
        EXPECT_GT(j["reverse"].get<bool>() ? -along : along, std::cos(glm::radians(0.5f))) << "journey " << n;
        // Stop markers in travel order, one per station, the destination last.
        ASSERT_EQ(j["stopMarkers"].size(), j["stations"].size()) << n;
        engine::Vec3 previous = start;
        float travelled = 0;
        for (const Json& marker : j["stopMarkers"]) {
            engine::Object* m = findAny(s, marker.get<std::string>());
            ASSERT_NE(m, nullptr) << marker;
            travelled += glm::length(m->position() - previous);
            previous = m->position();
        }
        // Chords between the stops, in travel order, fall a little short of the length along the curves.
        EXPECT_LE(travelled, j["length"].get<float>() + 1) << n;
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
        engine::Object* volume = findAny(s, n + " Signal Volume");
        engine::Object* piece = findAny(s, n + " Line Piece");
        engine::Object* train = findAny(s, n + " Train");
        ASSERT_TRUE(volume && piece && train) << n;
        Track* line = piece->getComponent<Track>();
        // The crossing line passes through the signal's volume, square to the player's track.
        engine::Vec3 at = volume->position();
        EXPECT_LT(glm::length(line->NearestPointAbsolute(at).position - at), 0.5f) << n;
        EXPECT_NEAR(glm::dot(piece->forward(), volume->forward()), 0.0f, 1e-3f) << n;
        ASSERT_EQ(train->children().size(), 4u) << n;
        for (engine::Object* car : train->children()) {
            EXPECT_EQ(car->getComponent<Oxbrin::Track::TrackCart>()->_currentTrack.get(), line) << n;
            EXPECT_GT(glm::length(car->position() - at), 55.0f) << n << " " << car->name();
        }
        EXPECT_EQ(train->children().back()->tag(), "player_ai_lastcoach") << n;
        EXPECT_EQ(train->children().front()->tag(), "ai_train") << n;
    }
}

TEST_F(GeneratedWorld, SwitchVolumesGuardTheSiding) {
    engine::Scene& s = load(kScene);
    engine::Object* approach = findAny(s, "Switch Goods Approach");
    engine::Object* boundary = findAny(s, "Switch Goods Boundary");
    engine::Object* branch = findAny(s, "Branch Goods 0001");
    ASSERT_TRUE(approach && boundary && branch);
    // In the set of the journeys that run towards the switch (8, forward on track B).
    EXPECT_EQ(approach->parent()->parent()->name(), "_AgraToDelhi");
    engine::Vec3 toSwitch = branch->position() - approach->position();
    EXPECT_NEAR(glm::length(toSwitch), 150, 0.5f);
    EXPECT_GT(glm::dot(toSwitch, approach->forward()), 149);
    EXPECT_LT(glm::length(boundary->position() - branch->position()), 0.01f);
}

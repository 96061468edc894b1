// The downloaded route's scene (build index 2) as the game loads it: the route bundle from the cache placed
// at the origin, the level wired to it, the train of the selected journey on its start piece and driven by
// the cab along the route; without a cached route the level goes back to the menu.
#include "game/content/RouteInstatiator.h"

#include <map>

#include "engine/assets/AssetBundle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/content/RouteLinks.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/driving/TrainGenerationAdvance.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "tests/content/ContentFixture.h"

using namespace content_test;

namespace {

// One test parameter: a journey and what the scene must show for it.
struct RouteJourney {
    int number;
    engine::Vec3 start;  // of the coach set, u
    bool reverse;
    // Multiplied with the velocity so that one check serves both directions: a velocity of -2 on a
    // journey with -1 gives 2, which counts as forward.
    float forwardZ;  // sign of world z along the journey
};
// GoogleTest finds this function by the type of its argument and uses it to print the parameter in
// messages; without it the struct would appear as raw bytes.
void PrintTo(const RouteJourney& j, std::ostream* os) { *os << "journey " << j.number; }

// Climbs from the object through its parents, starting with the object itself, so the root counts
// as below itself.
bool isBelow(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* at = &o; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

// The route's journeys as its side file lists them, inside the bundle.
engine::Json sideFile() {
    // An empty database is enough here, since only a text file is read from the bundle.
    engine::AssetDatabase none;
    std::string error, text;
    auto bundle = engine::AssetBundle::openFromFile(builtBundle("mtoa_route"), none, error);
    // The test for a null bundle comes first, so a bundle that did not open is reported and not
    // dereferenced. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(bundle && bundle->readFile("mtoa_route.journeys.json", text, error)) << error;
    return engine::Json::parse(text);
}

class RouteScene : public ContentFixture, public ::testing::WithParamInterface<RouteJourney> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        runtime.setBuildList(assets.buildList());
        runtime.setSceneLoader(assets.sceneLoader());
    }
    void select(int journey) {
        Pref::set(Keys::SELECTED_JOURNEY, journey);
        Pref::set(Keys::QUICK_PLAY, 0);
        Pref::set(Keys::DEFAULT_SELECT_TRAIN_ENGINE, 1);
        Pref::set(Keys::DEFAULT_COACH_SELECT, 1);
        // 7 is neither of the values the route writes, 0 or 1, so finding either of them later
        // proves that the side file was applied.
        Pref::set(Keys::REVERSE_JOURNEY, 7);  // whatever was left; the route's side file decides
    }
    void run(float seconds) {
        // Fixed steps of 0.02 seconds. Adding 0.5 rounds to the nearest count, so that 0.1 seconds
        // gives 5 frames even if the product falls just short of 5.
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) runtime.frame(0.02f);
    }
};

}  // namespace

TEST_P(RouteScene, PlacesTheCachedRouteAndPutsTheJourneysTrainOnItsStartPiece) {
    const RouteJourney& j = GetParam();
    // The cached route and the selection must both be in place before the scene is loaded, because
    // the placing happens during the load.
    cache(BundleCache::kRouteFolder, "mtoa_route");
    select(j.number);
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(runtime.loadSceneNow("route", error)) << error;
    engine::Scene& s = runtime.activeScene();
    EXPECT_EQ(s.roots().front()->name(), "Route Holder") << "placed before anything else wakes";
    auto* placer = s.roots().front()->getComponent<RouteInstatiator>();
    ASSERT_TRUE(placer && placer->placedRoute()) << "the route was not placed";
    EXPECT_EQ(placer->placedRoute()->position(), engine::Vec3(0));
    EXPECT_EQ(placer->placedRoute()->parent(), nullptr);
    // A line that begins with "Route: " is how trouble with the placing is reported. The same text
    // further into a line is allowed.
    for (const auto& line : log.lines()) EXPECT_NE(line.text.find("Route: "), 0u) << line.text;
    EXPECT_EQ(Pref::get(Keys::REVERSE_JOURNEY), j.reverse ? 1 : 0);

    std::string startPiece;
    const engine::Json side = sideFile();
    // The expected piece is looked up in the bundle itself, so the test follows the side file if
    // the route is built with other piece names.
    for (const engine::Json& e : side["journeys"])
        if (e["journey"] == j.number) startPiece = e["startPiece"].get<std::string>();
    engine::Object* train = s.findWithTag("player_train");
    ASSERT_TRUE(train);
    // Checked before any frame has run, while the train cannot have moved from where it was
    // placed.
    EXPECT_LT(glm::distance(train->position(), j.start), 1e-3f);
    for (engine::Object* child : train->children()) {
        auto* cart = child->getComponent<Oxbrin::Track::TrackCart>();
        // Children of the train without a TrackCart do not ride on a piece and are passed over.
        if (!cart) continue;
        ASSERT_TRUE(cart->CurrentTrack()) << child->name();
        EXPECT_EQ(cart->CurrentTrack()->object().name(), startPiece) << child->name();
        // The name alone would also match a piece of the same name elsewhere in the scene, so the
        // piece must belong to the placed route too.
        EXPECT_TRUE(isBelow(cart->CurrentTrack()->object(), *placer->placedRoute())) << "a piece of the placed route";
        EXPECT_EQ(cart->cartReversed, j.reverse) << child->name();
    }

    // Five frames let the cab finish its start before it is looked up and driven.
    run(0.1f);
    auto* controller = s.find("Speed Controller")->getComponent<SpeedController>();
    ASSERT_TRUE(controller && controller->enabled()) << "the cab found the train and the route's tracks";
    controller->_mySpeedSlider->setValue(30);
    run(20);
    EXPECT_GT(controller->_engineRigidbody->velocity().z * j.forwardZ, 0.5f) << "the train moves off along the journey";
}

// The two journeys run in opposite directions, so both values of the reverse flag are covered. The
// last argument makes the names end in Journey9 and Journey12.
INSTANTIATE_TEST_SUITE_P(Journeys, RouteScene,
                         ::testing::Values(RouteJourney{9, {222.7f, 0.1f, 13532.2f}, false, 1},
                                           RouteJourney{12, {-1916.3f, 0.1f, 36772.3f}, true, -1}),
                         [](const auto& info) { return "Journey" + std::to_string(info.param.number); });

// The route's side file comes with the download: entries of another shape are passed over.
TEST_F(ContentFixture, MisshapenJourneyEntriesOfTheRouteLeaveTheDirectionAlone) {
    engine::AssetDatabase none;
    std::string error;
    auto built = engine::AssetBundle::openFromFile(builtBundle("mtoa_route"), none, error);
    ASSERT_TRUE(built) << error;
    std::map<std::string, std::string> files;
    // Copies every file of the real bundle, so that the side file replaced next is the only
    // difference.
    for (const std::string& entry : built->entries()) ASSERT_TRUE(built->readFile(entry, files[entry], error)) << error;
    // Journey 9 is selected, and each entry tempts a careless reader: "9" would match if text were
    // converted, 9.5 if the fraction were cut off, 1e300 does not fit an integer, and 7 is not an
    // object at all. The three objects ask for reverse, so a wrong match would overwrite the
    // preference.
    files["mtoa_route.journeys.json"] =
        R"({"journeys": [{"journey": "9", "reverse": true}, {"journey": 9.5, "reverse": true}, {"journey": 1e300, "reverse": true}, 7]})";
    BundleCache::ensureFolder(BundleCache::kRouteFolder);
    ASSERT_TRUE(engine::writeBundle(BundleCache::filePath(BundleCache::kRouteFolder, "mtoa_route"), "mtoa_route", files, error))
        << error;
    runtime.setBuildList(assets.buildList());
    runtime.setSceneLoader(assets.sceneLoader());
    Pref::set(Keys::SELECTED_JOURNEY, 9);
    Pref::set(Keys::REVERSE_JOURNEY, 7);
    ASSERT_TRUE(runtime.loadSceneNow("route", error)) << error;
    EXPECT_EQ(Pref::get(Keys::REVERSE_JOURNEY), 7);
}

TEST_F(ContentFixture, WithoutACachedRouteTheLevelGoesBackToTheMenu) {
    runtime.setBuildList(assets.buildList());
    runtime.setSceneLoader(assets.sceneLoader());
    Pref::set(Keys::SELECTED_JOURNEY, 9);
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(runtime.loadSceneNow("route", error)) << error;
    // Loading succeeds even without a route; the change to the menu shows after one frame.
    runtime.frame(kFrame);
    EXPECT_EQ(runtime.activeScene().name(), "menu");
    bool said = false;
    // find() returning 0 means the line begins with this text.
    for (const auto& line : log.lines()) said |= line.text.find("Route: cannot place") == 0;
    EXPECT_TRUE(said);
}

TEST(RouteLinks, ALinkIntoAMismatchedRouteIsLeftUnsetWithAWarning) {
    engine::Scene scene(nullptr, "links", -1, true);
    engine::Object* route = scene.createObject("route");
    scene.createObject("Track L", route);
    engine::Object* holder = scene.createObject("holder");
    auto* links = holder->addComponent<RouteLinks>();
    auto* assembler = holder->addComponent<TrainGenerationAdvance>();
    // The last field is a path of child indexes. "0" leads to the route's only child, whereas "5"
    // leads nowhere, so "Gone" cannot be found.
    links->objects = {{"Track L", "Track L", "0"}, {"Gone", "Gone", "5"}};
    // Both links fail, each for its own reason: the first refers to the object that is not there,
    // the second names a component type the holder lacks. apply() returns 2 for them and the list
    // stays empty.
    links->links = {{holder, "TrainGenerationAdvance", "_CurrentTrackList", R"(["Gone"])"},
                    {holder, "NoSuchType", "x", "1"}};
    engine::LogCapture log;
    EXPECT_EQ(links->apply(*route), 2);
    EXPECT_TRUE(assembler->_CurrentTrackList.empty());
    EXPECT_GE(log.lines().size(), 3u);
    EXPECT_EQ(RouteLinks::find(*route, "0")->name(), "Track L");
    // The route has a single child, so index 1 is past the end and gives null, not an error.
    EXPECT_EQ(RouteLinks::find(*route, "1"), nullptr);
    EXPECT_EQ(RouteLinks::pathOf(*route, *route->child(0)), "0");
}

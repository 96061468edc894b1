// What lights up at night in the generated world: every station's lamps and lit windows use the two materials
// the scene's EmisionObject switches, each lamp's light follows its bulb, and the downloadable bundles refer
// to the game's own glow materials instead of carrying copies that no switch would reach.
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/EmmisionOnScript.h"
#include "tests/world/WorldAssets.h"

namespace world_test {
namespace {

constexpr const char* kLamp = "materials/world/station-lamp.material.json";
constexpr const char* kWindow = "materials/world/window.material.json";

// Gives an empty path when the object, its renderer or its material is missing, so a name that is
// not in the scene shows up as a failed comparison and not as a crash. The static string is there
// because the function returns a reference, which must outlive the call.
const std::string& materialOf(engine::Object* o) {
    static const std::string none;
    auto* r = o ? o->getComponent<engine::MeshRenderer>() : nullptr;
    return r && r->material() ? r->material()->path() : none;
}

TEST_F(GeneratedWorld, EveryStationsLampsAndWindowsFollowTheSwitchOfTheTimeOfDay) {
    engine::Scene& s = load(kScene);
    engine::Object* switchObject = findAny(s, "EmisionObject");
    ASSERT_TRUE(switchObject);
    auto* glow = switchObject->getComponent<EmmisionOnScript>();
    ASSERT_TRUE(glow);
    // A set, so the order of the list does not matter and a material listed twice still counts
    // once; a third material, or one of the two left out, fails the comparison.
    std::set<std::string> switched;
    for (const auto& m : glow->emissionMat) switched.insert(m->path());
    EXPECT_EQ(switched, (std::set<std::string>{kLamp, kWindow}));

    for (const char* station : {"Station S1", "Station H12", "Station S2", "Station S3", "Station S4", "Station S5"}) {
        SCOPED_TRACE(station);
        engine::Object* lamps = findAny(s, std::string(station) + " Lamps");
        ASSERT_TRUE(lamps);
        EXPECT_EQ(materialOf(lamps), kLamp);
        std::vector<engine::Light*> lights = lamps->getComponentsInChildren<engine::Light>(true);
        EXPECT_GE(lights.size(), 2u);
        for (engine::Light* l : lights) {
            // A light without a source ends the test here, because the next line reads through the
            // pointer. Stations later in the list are then not looked at.
            ASSERT_TRUE(l->emissionSource);
            EXPECT_EQ(l->emissionSource->path(), kLamp);
            EXPECT_GT(l->haloSize, 0);
        }
    }
    EXPECT_EQ(materialOf(findAny(s, "Station S1 Windows")), kWindow) << "the station building and the town";
}

TEST_F(GeneratedWorld, BundlesReferToTheGamesGlowMaterialsAndCarryNoCopies) {
    // Receives the side file's text because routeBundle needs somewhere to put it; this test looks
    // only at the template.
    std::string side;
    std::shared_ptr<engine::Prefab> route = routeBundle(side);
    ASSERT_TRUE(route);
    // The count goes by path, which shows what a light refers to but not whether the bundle
    // brought its own material under that path. The loop over the bundles below settles that with
    // contains.
    int lamps = 0;
    for (engine::Object* r : route->holder().roots())
        for (engine::Light* l : r->getComponentsInChildren<engine::Light>(true))
            if (l->emissionSource && l->emissionSource->path() == kLamp) ++lamps;
    EXPECT_GT(lamps, 10) << "the route's station lamps";
    for (const char* bundle : {"mtoa_route", "garibrath_coach", "humsafar_coach"}) {
        std::string error;
        auto b = engine::AssetBundle::openFromFile(std::string(RAILCAB_ASSETS_DIR) + "/bundles/" + bundle + ".assetBundles",
                                                   assets, error);
        ASSERT_TRUE(b) << error;
        EXPECT_FALSE(b->contains(kLamp)) << bundle;
        EXPECT_FALSE(b->contains(kWindow)) << bundle;
        b->unload(true);
    }
}

}  // namespace
}  // namespace world_test

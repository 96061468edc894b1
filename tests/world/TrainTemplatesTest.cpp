/*
 * Checks the make-up of train prefabs from two sources, the built-in asset files and the
 * downloadable bundles, against the same rules. Each test loads a prefab and hands its root to
 * expectLocomotive or expectCoachSet, and both of these use expectRolling for the parts that a
 * rolling car needs. The prefabs are only read and never run, so the checks cover structure, tags
 * and references, not movement.
 */
#include <set>

#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackCartSound.h"
#include "game/track/WheelSpin.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;
using Oxbrin::Track::TrackCart;

namespace {

bool isCart(const engine::Object& o) {
    return o.getComponent<TrackCart>() && o.getComponent<engine::Rigidbody>() && o.getComponent<engine::Collider>();
}

// A car that sounds and looks as if it rolls: its rolling sound and four turning wheelsets.
void expectRolling(engine::Object& car, const std::string& name) {
    // An assertion that fails in a helper leaves only that helper; the caller goes on with its own
    // checks. The ones here guard the pointers and the index used in the lines after them.
    auto* sound = car.getComponent<Oxbrin::Track::TrackCartSound>();
    ASSERT_NE(sound, nullptr) << name << " " << car.name();
    ASSERT_EQ(sound->clips.size(), 1u) << name;
    ASSERT_NE(sound->clips[0].clip, nullptr) << name;
    EXPECT_EQ(sound->clips[0].clip->path(), "audio/cart-roll.wav") << name;
    // The curve must already be above zero at a speed of 0.5, so that a slowly rolling car can be
    // heard.
    EXPECT_GT(sound->clips[0].volumeVsSpeed.evaluate(0.5f), 0) << name;
    EXPECT_NE(car.getComponent<engine::AudioSource>(), nullptr) << name << ": the rolling sound's source settings";
    // Counts direct children only, so a wheelset placed deeper in the car would be missed and the
    // total would fall short of four.
    int wheels = 0;
    for (engine::Object* c : car.children())
        if (auto* w = c->getComponent<Oxbrin::Track::WheelSpin>()) {
            ++wheels;
            EXPECT_NEAR(w->wheelRadius, 0.42f, 1e-4f) << name;
        }
    EXPECT_EQ(wheels, 4) << name << " " << car.name();
}

// Gathers the object's own tag and those of its whole subtree. The set drops repeats, so callers
// can ask whether a tag occurs but not how often or where.
std::set<std::string> tagsBelow(engine::Object& o) {
    std::set<std::string> tags{o.tag()};
    for (engine::Object* c : o.children())
        for (const std::string& t : tagsBelow(*c)) tags.insert(t);
    return tags;
}

void expectLocomotive(engine::Object& root, const std::string& name, const std::string& idleClip) {
    EXPECT_EQ(root.tag(), "player_engine") << name;
    expectRolling(root, name);
    engine::Object* idle = root.findChild("Engine Sound");
    ASSERT_NE(idle, nullptr) << name;
    auto* idleSource = idle->getComponent<engine::AudioSource>();
    // Both halves are needed before the path is read: the source may be missing, or be there
    // without a clip.
    ASSERT_TRUE(idleSource && idleSource->clip) << name;
    EXPECT_EQ(idleSource->clip->path(), idleClip) << name;
    EXPECT_TRUE(isCart(root)) << name;
    EXPECT_NE(root.getComponent<engine::ConfigurableJoint>(), nullptr) << name;
    EXPECT_NE(root.getComponent<engine::AudioSource>(), nullptr) << name;
    std::set<std::string> tags = tagsBelow(root);
    for (const char* t : {"engine_top_target", "driver_outer_target", "engine_sound_tag", "driver_cam"})
        EXPECT_TRUE(tags.count(t)) << name << " lacks " << t;
    // Two spot-light head lamps first (the time of day switches the first two lights); the first one's object
    // holds both, so that one switch turns both. Then the cab's lamp, which follows the lit windows.
    std::vector<engine::Light*> lights = root.getComponentsInChildren<engine::Light>(true);
    // Exactly three, which also makes the indices 0 to 2 below valid. The order counts, because
    // the lights are told apart by their position in the list.
    ASSERT_EQ(lights.size(), 3u) << name;
    for (int i : {0, 1}) EXPECT_EQ(lights[std::size_t(i)]->type, engine::LightType::Spot) << name;
    EXPECT_TRUE(lights[1]->object().isChildOf(lights[0]->object())) << name;
    ASSERT_TRUE(lights[2]->emissionSource) << name;
    EXPECT_EQ(lights[2]->emissionSource->path(), "materials/world/window.material.json") << name;
}

// Child 0 has to be a cart and no more. The checks for rolling, tags and couplings start at index
// 1, so a set with the smallest allowed number of five children has four coaches, at 1 to 4.
void expectCoachSet(engine::Object& root, const std::string& name) {
    EXPECT_EQ(root.tag(), "player_train") << name;
    const auto& carts = root.children();
    ASSERT_GE(carts.size(), 5u) << name;
    ASSERT_LE(carts.size(), 9u) << name;
    for (engine::Object* c : carts) EXPECT_TRUE(isCart(*c)) << name << " " << c->name();
    for (size_t i = 1; i < carts.size(); ++i) expectRolling(*carts[i], name);
    for (size_t i = 1; i < carts.size(); ++i) {
        // With five children, 1 to 3 must be tagged "player_coach" and 4 "player_last_coach".
        bool last = i + 1 == carts.size();
        EXPECT_EQ(carts[i]->tag(), last ? "player_last_coach" : "player_coach") << name << " " << i;
        // Every coach but the last is coupled to the one behind it.
        auto* joint = carts[i]->getComponent<engine::ConfigurableJoint>();
        // Leaves before the coupling checks, which read the child at i + 1; for the last coach
        // there is none. Whether the last one has a joint is therefore left open.
        if (last) continue;
        ASSERT_NE(joint, nullptr) << name << " " << i;
        EXPECT_EQ(joint->connectedBody(), carts[i + 1]->getComponent<engine::Rigidbody>()) << name << " " << i;
        // Each following coach must have a smaller z, so the order of the children is also the
        // order from front to back. The coupling above relies on the same order.
        EXPECT_LT(carts[i + 1]->localPosition().z, carts[i]->localPosition().z) << name;
    }
    EXPECT_TRUE(tagsBelow(*carts.back()).count("back_target")) << name;
}

}  // namespace

// Covers twelve files, from "trains/locomotive-1.prefab.json" to "trains/coach-set-6.prefab.json".
// The names are built from the slot and the kind, so renaming a file breaks the test.
TEST_F(GeneratedWorld, BuiltInTemplatesHaveTheirShape) {
    for (int slot = 1; slot <= 6; ++slot) {
        for (const char* kind : {"locomotive", "coach-set"}) {
            std::string path = std::string("trains/") + kind + "-" + std::to_string(slot) + ".prefab.json";
            std::string error;
            // The cast gives null both when the load fails and when the asset is of another type,
            // so the one assertion below covers both. In the second case the error text may be
            // empty.
            auto prefab = std::dynamic_pointer_cast<engine::Prefab>(assets.load(path, typeid(engine::Prefab), error));
            ASSERT_NE(prefab, nullptr) << path << ": " << error;
            ASSERT_NE(prefab->root(), nullptr) << path;
            // Slots 3 to 5 are the electrics.
            const char* idle = slot >= 3 && slot <= 5 ? "audio/idle-electric.wav" : "audio/idle-diesel.wav";
            if (std::string(kind) == "locomotive") expectLocomotive(*prefab->root(), path, idle);
            else expectCoachSet(*prefab->root(), path);
        }
    }
}

TEST_F(GeneratedWorld, BundlesYieldTheirTemplates) {
    for (const char* name : {"wdm3a_engine", "wdp_engine", "garibrath_coach", "humsafar_coach"}) {
        std::string error;
        auto bundle = engine::AssetBundle::openFromFile(std::string(RAILCAB_ASSETS_DIR) + "/bundles/" + name + ".assetBundles",
                                                        assets, error);
        ASSERT_NE(bundle, nullptr) << name << ": " << error;
        std::shared_ptr<engine::Prefab> prefab = bundle->loadAsset(name, error);
        ASSERT_NE(prefab, nullptr) << name << ": " << error;
        // Released before the template is looked at, so everything below also shows that a loaded
        // prefab does not need its bundle to stay open.
        bundle->unload(true);
        engine::Object* root = prefab->root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), name);
        // The name picks the rules: one that contains "engine" is checked as a diesel locomotive,
        // any other as a coach set.
        if (std::string(name).find("engine") != std::string::npos) {
            expectLocomotive(*root, name, "audio/idle-diesel.wav");
        } else {
            expectCoachSet(*root, name);
            // The garage shows child 2 on its own.
            EXPECT_NE(root->children()[2]->getComponent<engine::Rigidbody>(), nullptr);
        }
    }
}

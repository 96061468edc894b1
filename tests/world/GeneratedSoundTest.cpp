// The sound wiring of the generated world: the sound manager with every source and list, the horn button,
// the crossing bells, the pass-by sound on the other trains, the listener on the camera; and every clip they
// name is a file of the generated sound set.
#include <filesystem>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/presentation/CrossingSoundPlay.h"
#include "game/presentation/PlayRoadCrossingBell.h"
#include "game/presentation/SoundManager.h"
#include "tests/world/WorldAssets.h"

using namespace world_test;

namespace {

// Calls fn on the object first and then on everything below it, active or not. A return inside fn
// ends the visit to that one object; its children are still walked.
void forEach(engine::Object& o, const std::function<void(engine::Object&)>& fn) {
    fn(o);
    for (engine::Object* c : o.children()) forEach(*c, fn);
}

// A clip that the scene names and the sound set holds.
void expectClip(const std::shared_ptr<engine::AudioClip>& clip, const std::string& what) {
    // Stops here on a null clip, because the next lines read from it. The failure leaves this
    // function only, so the caller goes on with its other clips.
    ASSERT_NE(clip, nullptr) << what;
    // A clip that loaded but holds no sound would have a length near zero; 0.05 s is enough to
    // tell it apart.
    EXPECT_GT(clip->length(), 0.05f) << what << ": " << clip->path();
    EXPECT_TRUE(std::filesystem::exists(std::string(RAILCAB_ASSETS_DIR) + "/" + clip->path())) << clip->path();
}

// The trains under `root` that sound as they pass, each with its four stages; returns how many.
int expectPassBy(engine::Object& root) {
    int trains = 0;
    forEach(root, [&](engine::Object& o) {
        auto* pass = o.getComponent<CrossingSoundPlay>();
        if (!pass) return;
        // The train is counted before its sources are checked. A failing ASSERT below returns from
        // the lambda alone, so the total stays right and the other trains are still visited.
        ++trains;
        EXPECT_TRUE(o.tag() == "ai_train" || o.tag() == "general_ai_train") << o.name();
        for (const auto* s : {&pass->_sound1_1, &pass->_sound1_2, &pass->_sound1_3, &pass->_sound1_4}) {
            ASSERT_TRUE(*s) << o.name();
            expectClip((*s)->clip, o.name());
        }
    });
    return trains;
}

int bells(engine::Object& root) {
    int n = 0;
    forEach(root, [&](engine::Object& o) {
        if (!o.getComponent<PlayRoadCrossingBell>()) return;
        ++n;
        // The bell's object needs a collider of its own that is a trigger; one on a parent or
        // child does not count.
        auto* volume = o.getComponent<engine::Collider>();
        EXPECT_TRUE(volume && volume->isTrigger()) << o.name();
    });
    return n;
}

}  // namespace

TEST_F(GeneratedWorld, TheSoundManagerHasEverySourceAndList) {
    engine::Scene& s = load(kScene);
    engine::Object* root = findAny(s, "Sound Manager All Sources");
    ASSERT_NE(root, nullptr);
    auto* m = root->getComponent<SoundManager>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->_allSpeedSourceClip.size(), 5u);
    ASSERT_EQ(m->_DiseleAudioClips.size(), 5u);
    ASSERT_EQ(m->_allHornAudioClip.size(), 3u);
    EXPECT_EQ(m->_dieselSlots, (std::vector<int>{1, 2, 6, 7, 8})) << "the fleet's diesels run on the diesel's sound";
    // An empty list would slip through this loop unnoticed. The first three have their sizes
    // asserted above, and the station list gets its own check just below.
    for (const auto& list : {m->_allSpeedSourceClip, m->_DiseleAudioClips, m->_allHornAudioClip, m->_allStationAudioClip})
        for (const auto& clip : list) expectClip(clip, "a clip list");
    EXPECT_FALSE(m->_allStationAudioClip.empty());
    // Stations 1 to 7 of the main line are announced by name.
    ASSERT_EQ(m->_stationNameClips.size(), 7u);
    for (const auto& clip : m->_stationNameClips) expectClip(clip, "a station announcement");
    // Each source must exist, hold a clip and stay silent at the start; with playOnAwake set,
    // horn, crash and the rest would sound as the scene begins. The list holds addresses so that
    // the loop refers to the manager's own fields.
    for (const auto* source : {&m->_hornSound, &m->_crossingSound, &m->_crashSound, &m->_levelCompleteSound,
                               &m->_stationAnnoSound, &m->_breakScratch}) {
        ASSERT_TRUE(*source);
        expectClip((*source)->clip, (*source)->object().name());
        EXPECT_FALSE((*source)->playOnAwake) << (*source)->object().name();
    }
    EXPECT_TRUE(m->_breakSound) << "present, though no rule plays it";
    EXPECT_TRUE(m->_breakScratch->loop);
    EXPECT_GT(m->_stationAnnoSound->spatialBlend, 0) << "heard from the station";

    auto* listener = findAny(s, "Main Camera")->getComponent<engine::AudioListener>();
    EXPECT_NE(listener, nullptr);
}

TEST_F(GeneratedWorld, TheHornButtonIsHeldToSoundTheHorn) {
    engine::Scene& s = load(kScene);
    engine::Object* hud = findAny(s, "Gameplay Panel");  // the cab's controls
    ASSERT_NE(hud, nullptr);
    engine::Object* horn = nullptr;
    // Only direct children of the panel are searched, so a horn button moved into a nested group
    // would not be found.
    for (engine::Object* c : hud->children())
        if (c->name() == "Horn") horn = c;
    ASSERT_NE(horn, nullptr);
    auto* button = horn->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->action, "Horn") << "key H and controller A press it too";
    // The sizes are asserted before index 0 is read. Exactly one call each way also means that one
    // press starts the horn once and one release ends it once.
    ASSERT_EQ(button->onPointerDown.size(), 1u);
    ASSERT_EQ(button->onPointerUp.size(), 1u);
    EXPECT_EQ(button->onPointerDown[0].target->name(), "Sound Manager All Sources");
    // The operation is kept as text, so the compiler cannot notice when it no longer matches a
    // method; the pair of names has to be kept in step by hand.
    EXPECT_EQ(button->onPointerDown[0].operation, "HornPressedON");
    EXPECT_EQ(button->onPointerUp[0].operation, "HornPressedOFF");
}

TEST_F(GeneratedWorld, CrossingsRingAndOtherTrainsSoundAsTheyPass) {
    engine::Scene& s = load(kScene);
    int n = 0;
    for (engine::Object* r : s.roots()) n += bells(*r);
    EXPECT_EQ(n, 3) << "one bell for each road crossing";
    int trains = 0;
    for (engine::Object* r : s.roots()) trains += expectPassBy(*r);
    // Summed over the scene's roots: 4 + 6 = 10.
    EXPECT_EQ(trains, 10) << "the four crossing trains and the six on the other track";

    std::string side;
    std::shared_ptr<engine::Prefab> route = routeBundle(side);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(bells(*route->root()), 3);
}

TEST_F(GeneratedWorld, TheDownloadedRoutesSceneHasItsOwnAnnouncementsAndTheHorn) {
    engine::Scene& s = load("route");
    engine::Object* root = findAny(s, "Sound Manager All Sources");
    ASSERT_NE(root, nullptr);
    auto* m = root->getComponent<SoundManager>();
    ASSERT_NE(m, nullptr);
    // The slot is the station's number less one, so station 8 sits at index 7 and the list must be
    // 8 long. The seven slots before it are not examined here.
    ASSERT_EQ(m->_stationNameClips.size(), 8u) << "the route's one numbered station is 8";
    expectClip(m->_stationNameClips[7], "Mount Tora");
    EXPECT_EQ(m->_stationNameClips[7]->path(), "audio/announcements/mtoa_route/station-8.wav");
    engine::Object* hud = findAny(s, "Gameplay Panel");  // the cab's controls
    ASSERT_NE(hud, nullptr);
    bool horn = false;
    // && binds before |=, so one child that has both the name and a Button is enough, and later
    // children cannot undo it.
    for (engine::Object* c : hud->children()) horn |= c->name() == "Horn" && c->getComponent<engine::Button>();
    EXPECT_TRUE(horn);
}

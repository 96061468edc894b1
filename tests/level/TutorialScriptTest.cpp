// The first drive's four hints: they wait 3 s, follow each other and store the finished key; any other key
// leaves the overlay off.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelRegistry.h"
#include "game/level/TutorialScript.h"

namespace {

// Builds the hint overlay by hand on a bare runtime and checks it against the stored tutorial key.
// build() wires the script, runFor() passes the time before the first hint, and direct calls to
// the script then move it from hint to hint. The key has to be set before build(), because it
// decides whether the overlay stays on.
class TutorialScriptTest : public ::testing::Test {
protected:
    TutorialScriptTest() {
        // The type registry is one instance for the whole process while each test gets a new
        // fixture, so the flag keeps the types from being registered twice.
        static bool registered = false;
        if (!registered) registerLevelTypes(engine::TypeRegistry::instance());
        registered = true;
        engine::Prefs::use(&store);
    }
    // Detaches the store while it still exists: as a member it is destroyed right after this body.
    ~TutorialScriptTest() override { engine::Prefs::use(nullptr); }

    void build() {
        overlay = rt.activeScene().createObject("Tutorial");
        // Kept inactive until all four hints are assigned, so no frame runs the script with a null
        // hint.
        overlay->setActive(false);
        tutorial = overlay->addComponent<TutorialScript>();
        for (auto [hint, name] : {std::pair{&tutorial->paddleUp, "Throttle"}, std::pair{&tutorial->breakPaddle, "Brake"},
                                  std::pair{&tutorial->Starin, "Switch"}, std::pair{&tutorial->Horn, "Horn"}})
            *hint = rt.activeScene().createObject(name, overlay);
        overlay->setActive(true);
    }
    void runFor(float seconds) {
        // Counts whole frames at 60 a second: 2.9 s gives 174 and 0.2 s more gives 12, together
        // 3.1 s.
        for (int i = 0; i < int(seconds * 60); ++i) rt.frame(1 / 60.f);
    }
    std::vector<bool> hints() const {
        return {tutorial->paddleUp->activeSelf(), tutorial->breakPaddle->activeSelf(), tutorial->Starin->activeSelf(),
                tutorial->Horn->activeSelf()};
    }

    engine::Runtime rt;
    engine::PreferenceStore store;
    engine::Object* overlay = nullptr;
    TutorialScript* tutorial = nullptr;
};

TEST_F(TutorialScriptTest, TheHintsFollowEachOtherAfterThreeSecondsAndTheEndIsStored) {
    Pref::set(Keys::Tutorial_123, 102);
    build();
    runFor(2.9f);
    EXPECT_EQ(hints(), (std::vector<bool>{false, false, false, false})) << "nothing before 3 s";
    runFor(0.2f);
    EXPECT_EQ(hints(), (std::vector<bool>{true, false, false, false}));
    tutorial->brackPadelT();
    EXPECT_EQ(hints(), (std::vector<bool>{false, true, false, false}));
    tutorial->StrainT();
    EXPECT_EQ(hints(), (std::vector<bool>{false, false, true, false}));
    tutorial->HornT();
    EXPECT_EQ(hints(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Pref::get(Keys::Tutorial_123), 102) << "leaving now would show the hints again";
    tutorial->FinishTutorial();
    EXPECT_EQ(hints(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(Pref::get(Keys::Tutorial_123), 130);
}

TEST_F(TutorialScriptTest, AnyOtherKeyLeavesTheOverlayOff) {
    // 130 is what a finished tutorial stores. Each pass builds a new overlay after its key is set.
    for (int key : {130, 0, 101}) {
        SCOPED_TRACE(key);
        Pref::set(Keys::Tutorial_123, key);
        build();
        runFor(3.5f);
        EXPECT_FALSE(overlay->activeSelf());
        EXPECT_EQ(Pref::get(Keys::Tutorial_123), key);
    }
}

}  // namespace

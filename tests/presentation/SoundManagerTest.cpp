/*
 * Runs a SoundManager on a small built level one frame at a time and checks which clips its
 * sources hold, how loud they are and whether they play. The mode, train, journey and volume come
 * from stored preferences, so a test sets its keys first and then builds the level, or tears it
 * down and builds it again. After that it feeds in speeds, horn presses or the shared static flags
 * and reads the sources after a known number of frames. Many expected values are exact frame
 * counts, so adding or dropping a frame in a test changes what it proves.
 */
#include "game/presentation/SoundManager.h"

#include <optional>

#include "game/presentation/RoadCrossingEntryPoint.h"
#include "tests/presentation/SoundFixture.h"

namespace {

using namespace sound_test;

// The sound manager of a level with every source and list filled: running bands "electric-N" and
// "diesel-N", horns "horn-N", announcements "general-N" and station names "station-N" (none for 3).
class SoundManagerTest : public SoundFixture {
protected:
    // Slot 1 in mode 0 picks the diesel list, which is why the band table below expects "diesel-N"
    // without setting a key of its own.
    void SetUp() override {
        Pref::set(Keys::SELECTED_JOURNEY, 1);
        Pref::set(Keys::QUICK_PLAY, 0);
        Pref::set(Keys::DEFAULT_SELECT_TRAIN_ENGINE, 1);
    }

    // Builds the level (after the test set its keys); the first frame runs start-up.
    void level() {
        // The locomotive comes before the manager's first frame: the manager is not handed a
        // running or idle source here, and the last test expects it to hold both after start-up.
        locomotive();
        Object* root = scene.createObject("Sound Manager All Sources");
        // Kept inactive while the fields are filled, so that the manager cannot start with half of
        // them set. Activating it and running one frame then starts it with everything in place.
        root->setActive(false);
        m = root->addComponent<SoundManager>();
        m->_allSpeedSourceClip = clips("electric-", 5);
        m->_DiseleAudioClips = clips("diesel-", 5);
        m->_allHornAudioClip = clips("horn-", 3);
        m->_allStationAudioClip = clips("general-", 3);
        m->_stationNameClips = clips("station-", 8);
        // Station numbers count from 1 and the list from 0, so index 2 is the clip of station 3.
        m->_stationNameClips[2] = nullptr;
        m->_hornSound = source(root, "own horn");
        m->_breakScratch = source(root, "squeal");
        m->_stationAnnoSound = source(root, "announcement");
        // A spot that no station in these tests uses, so a start-up that leaves the source alone
        // can be told from one that moves it.
        m->_stationAnnoSound->object().setPosition({1, 2, 3});
        m->_crossingSound = source(root, "bell");
        root->setActive(true);
        frames();
    }

    // A new level with the keys as they are now.
    void rebuild() {
        // The old objects go at once, not at the end of a frame, so the new level cannot pick up a
        // leftover locomotive or manager. A name that is not found is skipped, which lets a test
        // call this without a level() before it.
        for (const char* name : {"Sound Manager All Sources", "Locomotive"})
            if (Object* o = scene.find(name)) scene.destroyImmediate(o);
        level();
    }

    // Runs one frame at speed v.
    void at(float v) {
        setSpeed(v);
        frames();
    }

    SoundManager* m = nullptr;
};

// One row of the speed table. The rows run in order on the same level, so volume and clip may be
// carried over from the row before.
struct BandStep {
    float speed;   // u/s
    bool enabled;  // running source after the frame
    float volume;
    const char* clip;
};

// Speeds rising through every band edge, then falling back: below 3 u/s the source is off; only 3 to 10
// switches it on; from 55 up it keeps the last band's volume and clip.
TEST_F(SoundManagerTest, TheRunningSoundFollowsTheSpeedBandsAtEveryEdge) {
    level();
    // No band uses 0.7, so the first two rows show that a frame below 3 u/s leaves the volume
    // untouched.
    running->volume = 0.7f;
    // The volume is 0.4 below 30 u/s and 0.5 from there up. The last row drops from 35 to 2: the
    // source goes off but still holds 0.5 and "diesel-3".
    const BandStep steps[] = {
        {0, false, 0.7f, "none"},        {2.99f, false, 0.7f, "none"},   {3, true, 0.4f, "diesel-0"},
        {9.99f, true, 0.4f, "diesel-0"}, {10, true, 0.4f, "diesel-1"},   {19.99f, true, 0.4f, "diesel-1"},
        {20, true, 0.4f, "diesel-2"},    {29.99f, true, 0.4f, "diesel-2"}, {30, true, 0.5f, "diesel-3"},
        {39.99f, true, 0.5f, "diesel-3"}, {40, true, 0.5f, "diesel-4"},  {54.99f, true, 0.5f, "diesel-4"},
        {55, true, 0.5f, "diesel-4"},    {80, true, 0.5f, "diesel-4"},   {35, true, 0.5f, "diesel-3"},
        {2, false, 0.5f, "diesel-3"},
    };
    for (const BandStep& s : steps) {
        SCOPED_TRACE(s.speed);
        at(s.speed);
        EXPECT_EQ(running->enabled(), s.enabled);
        EXPECT_FLOAT_EQ(running->volume, s.volume);
        EXPECT_EQ(nameOf(running), s.clip);
    }
    // The table ends with the source off, so it has to be switched on again in the 3 to 10 band
    // before it can play.
    at(5);
    at(5);
    EXPECT_TRUE(running->isPlaying()) << "an enabled running source plays";
}

TEST_F(SoundManagerTest, TheDieselListIsForTheDieselSlotsAndAnUnknownModeKeepsTheClip) {
    struct Case {
        int quickPlay, selected, byDefault;
        const char* clip;  // at 12 u/s
    };
    // Mode 0 goes by the default engine key and mode 1 by the selected train. Rows two and three
    // hold the same slots, 1 and 3, and differ in mode alone: the first reads 3 and gets electric,
    // the second reads 1 and gets diesel.
    const Case cases[] = {{0, 5, 1, "diesel-1"}, {0, 1, 3, "electric-1"}, {1, 1, 3, "diesel-1"}, {1, 4, 1, "electric-1"},
                          {2, 1, 1, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quick play " << c.quickPlay);
        Pref::set(Keys::QUICK_PLAY, c.quickPlay);
        Pref::set(Keys::SELECTED_TRAIN, c.selected);
        Pref::set(Keys::DEFAULT_SELECT_TRAIN_ENGINE, c.byDefault);
        rebuild();
        // Going straight from rest to 12 would leave the source off, since that band does not
        // switch it on. The frame at 5 does, and the next one moves to clip 1.
        at(5);
        at(12);
        EXPECT_TRUE(running->enabled());
        EXPECT_FLOAT_EQ(running->volume, 0.4f);
        EXPECT_EQ(nameOf(running), c.clip);
    }
}

TEST_F(SoundManagerTest, EachLocomotiveSlotGetsItsHorn) {
    struct Case {
        int quickPlay, slot;
        const char* horn;
    };
    const Case cases[] = {{0, 1, "horn-0"}, {0, 2, "horn-1"}, {0, 3, "horn-2"}, {0, 6, "horn-2"},
                          {0, 7, "own horn"}, {1, 2, "horn-1"}, {1, 5, "horn-2"}, {3, 2, "own horn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quick play " << c.quickPlay << ", slot " << c.slot);
        Pref::set(Keys::QUICK_PLAY, c.quickPlay);
        // Mode 3 also gets slot 2, which has a horn in modes 0 and 1, so keeping "own horn" there
        // is down to the mode and not the slot.
        Pref::set(c.quickPlay == 1 ? Keys::SELECTED_TRAIN : Keys::DEFAULT_SELECT_TRAIN_ENGINE, c.slot);
        rebuild();
        EXPECT_EQ(nameOf(m->_hornSound.get()), c.horn);
        // Slot 7 is checked here too: it has no horn in the list, yet its number is still stored.
        if (c.quickPlay <= 1) {
            EXPECT_EQ(m->clipNo, c.slot);
        }
    }
}

TEST_F(SoundManagerTest, TheHornSoundsWhileHeldAndFadesOverAHundredFramesOnceLetGo) {
    level();
    AudioSource* horn = m->_hornSound.get();
    frames(10);
    EXPECT_FALSE(horn->isPlaying());
    m->HornPressedON();
    frames(30);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_FLOAT_EQ(horn->volume, 1);
    m->HornPressedOFF();
    // The fade takes 0.01 a frame from full volume: 99 frames leave 0.01, and the hundredth
    // reaches 0 and stops the source.
    frames(99);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_NEAR(horn->volume, 0.01f, 1e-4);
    frames();
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_EQ(horn->volume, 0);
    m->HornPressedON();
    // The press itself restores full volume, before a frame has run; playing is checked after the
    // next one.
    EXPECT_FLOAT_EQ(horn->volume, 1);
    frames();
    EXPECT_TRUE(horn->isPlaying());
}

TEST_F(SoundManagerTest, OnlyAHornInsideARoadCrossingZoneIsMarked) {
    level();
    m->HornPressedON();
    frames(5);
    EXPECT_EQ(SoundManager::_hornPlayDetact, 0);
    // The zone flag is static and outlives the level, so it is raised for just the frames under
    // test and lowered again.
    RoadCrossingEntryPoint::_roadEntryPoint = true;
    frames();
    RoadCrossingEntryPoint::_roadEntryPoint = false;
    EXPECT_EQ(SoundManager::_hornPlayDetact, 1);

    // Cleared by hand, or the mark from the first half would hide the result of the second.
    SoundManager::_hornPlayDetact = 0;
    // Five frames after letting go the horn is still fading, so this also shows that the mark
    // follows the press and not the sound.
    m->HornPressedOFF();
    RoadCrossingEntryPoint::_roadEntryPoint = true;
    frames(5);  // inside the zone, but the horn is not held
    RoadCrossingEntryPoint::_roadEntryPoint = false;
    EXPECT_EQ(SoundManager::_hornPlayDetact, 0);
}

TEST_F(SoundManagerTest, TheBrakesSquealOnlyWhileTheBrakeIsHeld) {
    level();
    AudioSource* squeal = m->_breakScratch.get();
    at(55);
    frames(20);
    EXPECT_FALSE(squeal->isPlaying());
    SoundManager::_playScratch = true;
    at(55);
    EXPECT_TRUE(squeal->isPlaying());
    EXPECT_FLOAT_EQ(squeal->volume, 0.4f);
    at(11);
    EXPECT_FLOAT_EQ(squeal->volume, 0.2f);
    // Back to 55 so that the fade starts from 0.4 and not from the 0.2 of the slow frame. After 26
    // steps 0.01 is left, and the next step ends it.
    at(55);
    SoundManager::_playScratch = false;
    frames(26);
    EXPECT_TRUE(squeal->isPlaying());
    frames();
    EXPECT_FALSE(squeal->isPlaying()) << "0.4 fades in 27 steps of 0.015";
    frames(20);
    EXPECT_FALSE(squeal->isPlaying());
}

TEST_F(SoundManagerTest, TheIdleEngineRunsBelowFiveAndFadesAbove) {
    level();
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FLOAT_EQ(idle->volume, 0.3f);
    at(5);  // exactly 5: nothing changes
    EXPECT_FLOAT_EQ(idle->volume, 0.3f);
    at(6);
    EXPECT_NEAR(idle->volume, 0.29f, 1e-5);
    // With the frame before it this makes 30 steps of 0.01, which use up the whole 0.3. Dropping
    // to 4 then brings the full volume back in one frame.
    for (int i = 0; i < 29; ++i) at(6);
    EXPECT_FALSE(idle->isPlaying());
    at(4);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FLOAT_EQ(idle->volume, 0.3f);
}

TEST_F(SoundManagerTest, StartUpAnnouncesFromTheJourneysStartStationOrLeavesTheSourceWhereItIs) {
    struct Case {
        int journey;
        Vec3 at;
        bool general;  // a general announcement (journeys 1-8 pick one at random; others the first)
    };
    const Case cases[] = {{1, {-57.7f, 59.4f, -68}, true}, {4, {-57.7f, 59.4f, 15978.92f}, true},
                          {8, {133.2f, 59.4f, 7276.9f}, true}, {11, {1, 2, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journey);
        Pref::set(Keys::SELECTED_JOURNEY, c.journey);
        rebuild();
        AudioSource* a = m->_stationAnnoSound.get();
        EXPECT_LT(glm::distance(a->object().position(), c.at), 1e-3f);
        EXPECT_TRUE(a->isPlaying());
        if (c.general) {
            // The pick is random, so just the start of the name is checked: rfind with position 0
            // matches nowhere but at the front.
            EXPECT_EQ(nameOf(a).rfind("general-", 0), 0u) << nameOf(a);
        } else {
            EXPECT_EQ(nameOf(a), "general-0");
        }
    }
}

TEST_F(SoundManagerTest, TheNextStationIsAnnouncedFromItsPlatformInItsOwnName) {
    level();
    AudioSource* a = m->_stationAnnoSound.get();
    m->NextStationAudioSourcePositionChange(8);
    EXPECT_LT(glm::distance(a->object().position(), Vec3(347, 0, -9540)), 1e-3f);
    EXPECT_EQ(nameOf(a), "station-7");
    EXPECT_TRUE(a->isPlaying());
    m->NextStationAudioSourcePositionChange(2);
    EXPECT_LT(glm::distance(a->object().position(), Vec3(69, 59.4f, 3528.4f)), 1e-3f);
    EXPECT_EQ(nameOf(a), "station-1");
    // Station 3 has no spoken name: the first announcement, from its platform.
    m->NextStationAudioSourcePositionChange(3);
    EXPECT_LT(glm::distance(a->object().position(), Vec3(133.2f, 59.4f, 7276.9f)), 1e-3f);
    EXPECT_EQ(nameOf(a), "general-0");
    // A halt without a number: the first announcement, from where the last one was.
    m->NextStationAudioSourcePositionChange(0);
    EXPECT_LT(glm::distance(a->object().position(), Vec3(133.2f, 59.4f, 7276.9f)), 1e-3f);
    EXPECT_EQ(nameOf(a), "general-0");
}

TEST_F(SoundManagerTest, MasterVolumeComesFromThePreferenceAndIsFullOnAFirstRun) {
    level();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    Pref::set(Keys::SOUND_VOLUME, 0.35f);
    // A new start-up is run so that the stored value is read afresh.
    rebuild();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.35f);
}

TEST_F(SoundManagerTest, StartUpClearsTheFlagsOfTheLastLevel) {
    // Both flags are static, so they are set before the level exists, as an earlier level would
    // leave them.
    SoundManager::_playScratch = true;
    SoundManager::_hornPlayDetact = 1;
    level();
    EXPECT_FALSE(SoundManager::_playScratch);
    EXPECT_EQ(SoundManager::_hornPlayDetact, 0);
    EXPECT_FALSE(m->_hornPressed);
    EXPECT_EQ(m->_playerSound.get(), running);
    EXPECT_EQ(m->_engineAudioSourceObject.get(), idle);
}

}  // namespace

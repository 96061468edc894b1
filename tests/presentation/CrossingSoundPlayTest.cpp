/*
 * Moves a second train towards a standing locomotive and reads back which of its four sources is
 * playing, then checks the bell that the player's locomotive rings at a crossing. The train tests
 * share one pattern: build() makes both trains, at() sets a distance and runs a frame, and the
 * isPlaying() states are compared. Sources keep playing until something stops them, so a silent
 * source means that it was never started or was stopped. The bell tests call onTriggerEnter()
 * directly and need no moving bodies.
 */
#include "game/presentation/CrossingSoundPlay.h"

#include "engine/physics/BoxCollider.h"
#include "game/presentation/PlayRoadCrossingBell.h"
#include "game/presentation/SoundManager.h"
#include "tests/presentation/SoundFixture.h"

namespace {

using namespace sound_test;

// Another train moving along +Z towards the player's locomotive, which stands at the origin.
class CrossingSoundPlayTest : public SoundFixture {
protected:
    // The train stays inactive until its four sources and playOrNot are set, so the component
    // first becomes active fully wired. The velocity is set last, and the starting place, 600 u
    // out, is farther than any distance the tests use.
    void build(const std::string& playOrNot = "") {
        locomotive();
        train = scene.createObject("Other Train");
        train->setActive(false);
        train->setPosition({0, 0, -600});
        trainBody = train->addComponent<engine::Rigidbody>();
        trainBody->setUseGravity(false);
        pass = train->addComponent<CrossingSoundPlay>();
        pass->playOrNot = playOrNot;
        pass->_sound1_1 = source(train, "far");
        pass->_sound1_2 = source(train, "near");
        pass->_sound1_3 = source(train, "passing");
        pass->_sound1_4 = source(train, "clatter");
        train->setActive(true);
        trainBody->setVelocity({0, 0, 25});
    }
    // Puts the train `distance` u before the locomotive and runs a frame (it keeps moving).
    void at(float distance) {
        // Only the position is replaced and the velocity stays. At 25 u/s a frame of 0.02 s adds
        // 0.5 u, so at(440) ends near 439.5. A negative distance puts the train past the
        // locomotive.
        train->setPosition({0, 0, -distance});
        frames();
    }
    bool playing(const engine::Ref<AudioSource>& s) const { return s->isPlaying(); }

    Object* train = nullptr;
    engine::Rigidbody* trainBody = nullptr;
    CrossingSoundPlay* pass = nullptr;
};

TEST_F(CrossingSoundPlayTest, AnApproachingTrainPlaysFarNearAndPassingStagesByDistance) {
    build();
    at(500);
    EXPECT_FALSE(playing(pass->_sound1_1));
    at(440);
    EXPECT_TRUE(playing(pass->_sound1_1));
    at(150);
    EXPECT_TRUE(playing(pass->_sound1_1));
    EXPECT_FALSE(playing(pass->_sound1_2));
    at(140);
    EXPECT_FALSE(playing(pass->_sound1_1));
    EXPECT_TRUE(playing(pass->_sound1_2));
    at(20);
    EXPECT_FALSE(playing(pass->_sound1_3));
    at(13);
    EXPECT_FALSE(playing(pass->_sound1_2));
    EXPECT_TRUE(playing(pass->_sound1_3));
    EXPECT_FALSE(playing(pass->_sound1_4));
    // A delay of 1 s is 50 frames of 0.02 s: after 49 the clatter must still be silent, and after
    // 51 it must play.
    frames(49);
    EXPECT_FALSE(playing(pass->_sound1_4));
    frames(2);
    EXPECT_TRUE(playing(pass->_sound1_4)) << "the clatter follows the passing sound 1 s later";
}

TEST_F(CrossingSoundPlayTest, EachStagePlaysOnceAndTheClatterFadesOnceThreeHundredApart) {
    build();
    at(400);
    at(100);
    at(10);
    frames(55);
    ASSERT_TRUE(playing(pass->_sound1_4));
    // Going away again, and coming back: the stages do not start over.
    for (AudioSource* s : {pass->_sound1_1.get(), pass->_sound1_2.get(), pass->_sound1_3.get()}) s->stop();
    at(-200);
    EXPECT_FLOAT_EQ(pass->_sound1_4->volume, 1);
    at(-310);
    // One frame beyond 300 u takes 0.05 off the volume. The 19 frames that follow make 20 steps,
    // 20 * 0.05 = 1, which brings it to zero and stops the source. Each pass sets the distance
    // again, so the train holds its place during the fade.
    EXPECT_NEAR(pass->_sound1_4->volume, 0.95f, 1e-5);
    for (int i = 0; i < 19; ++i) at(-310);
    EXPECT_FALSE(playing(pass->_sound1_4));
    at(300);
    at(100);
    at(10);
    for (const auto* s : {&pass->_sound1_1, &pass->_sound1_2, &pass->_sound1_3}) EXPECT_FALSE(playing(*s));
}

TEST_F(CrossingSoundPlayTest, AStandingTrainIsSilent) {
    build();
    at(100);
    ASSERT_TRUE(playing(pass->_sound1_2));
    trainBody->setVelocity(Vec3(0));
    at(100);
    for (const auto* s : {&pass->_sound1_1, &pass->_sound1_2, &pass->_sound1_3, &pass->_sound1_4}) EXPECT_FALSE(playing(*s));
}

TEST_F(CrossingSoundPlayTest, OnAReverseJourneyOnlyATrainMarkedYesPlays) {
    Pref::set(Keys::REVERSE_JOURNEY, 1);
    build();
    at(100);
    EXPECT_FALSE(playing(pass->_sound1_2));
    // build() makes a new train and a new locomotive, so both old ones go first; otherwise two
    // objects would carry the player's tag.
    scene.destroyImmediate(train);
    scene.destroyImmediate(scene.find("Locomotive"));
    build("yes");
    at(100);
    EXPECT_TRUE(playing(pass->_sound1_2));
}

// The bell volume before a level crossing: the player's locomotive rings it, once.
class PlayRoadCrossingBellTest : public SoundFixture {
protected:
    PlayRoadCrossingBellTest() {
        Object* root = scene.createObject("Sound Manager All Sources");
        root->setActive(false);
        manager = root->addComponent<SoundManager>();
        manager->_crossingSound = source(root, "bell");
        root->setActive(true);
        Object* volume = scene.createObject("Crossing Bell");
        trigger = volume->addComponent<engine::BoxCollider>();
        trigger->setTrigger(true);
        bell = volume->addComponent<PlayRoadCrossingBell>();
        // One frame lets the bell find the manager by itself; the test never assigns
        // _soundManager.
        frames();
    }
    engine::Collider& collider(const std::string& tag) {
        Object* o = scene.createObject(tag);
        o->setTag(tag);
        return *o->addComponent<engine::BoxCollider>();
    }

    SoundManager* manager = nullptr;
    engine::BoxCollider* trigger = nullptr;
    PlayRoadCrossingBell* bell = nullptr;
};

TEST_F(PlayRoadCrossingBellTest, OnlyThePlayersLocomotiveRingsItAndOnlyOnce) {
    EXPECT_EQ(bell->_soundManager.get(), manager);
    bell->onTriggerEnter(collider("ai_train"));
    EXPECT_FALSE(manager->_crossingSound->isPlaying());
    EXPECT_TRUE(trigger->enabled());
    bell->onTriggerEnter(collider("player_engine"));
    EXPECT_TRUE(manager->_crossingSound->isPlaying());
    // The disabled trigger is what keeps the bell to one ring, so the test checks it instead of
    // entering a second time.
    EXPECT_FALSE(trigger->enabled()) << "each crossing rings once a level";
}

}  // namespace

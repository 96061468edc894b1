#pragma once
// A level built in code: the cab and the level's HUD and controllers from the scene generator's builders on a
// running scene with an in-memory preference store. Either with the cab's real train on a straight line along
// +z (withTrain), or with a bare "probe" locomotive — a body tagged player_engine that keeps whatever velocity
// a test gives it — for the trigger rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/ads/Adverts.h"
#include "game/data/CoinManager.h"
#include "game/data/LoadingScreenData.h"
#include "game/level/GameController.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelFail.h"
#include "game/level/LevelTimer.h"
#include "tests/driving/DrivingFixture.h"
#include "tools/scenegen/LevelPanels.h"

namespace level_test {

using driving_test::Selection;
using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;
using engine::Object;
using engine::Vec3;

// Records the advert requests instead of showing them; rewards are granted only when a test says so.
class RecordingAdverts : public Adverts {
public:
    int interstitials = 0, sceneChanges = 0;
    std::vector<std::string> videos;
    void showInterstitial() override { ++interstitials; }
    void showSceneChangeAdvert() override { ++sceneChanges; }
    void showRewardedVideo(const std::string& rewardType) override { videos.push_back(rewardType); }
};

class LevelFixture : public driving_test::DrivingFixture {
protected:
    static constexpr float kStart = 0;  // z of the coach set's start

    LevelFixture() {
        engine::Time::setTimeScale(1);
        engine::AudioListener::setPause(false);
        engine::AudioListener::setVolume(1);
        LevelComplete::_levelCompleted = false;
        LevelFail::_levelFailed = false;
        GameController::nextOk = 0;
        rt.setBuildList({"menu", "driving test"});
    }
    ~LevelFixture() override {
        Adverts::install(nullptr);
        engine::Time::setTimeScale(1);
        engine::AudioListener::setPause(false);
        engine::AudioListener::setVolume(1);
    }

    // Builds the level for `s`; `markers` become every journey's stop markers. Runs the first frame.
    void startLevel(const Selection& s, bool withTrain, const std::vector<Object*>& markers = {},
                    float behind = 200, float ahead = 3000) {
        select(s);
        railcab::world::CabInputs in;
        if (withTrain) {
            Track* piece = nullptr;
            Object* line = route("Line", Vec3(0, 0, kStart), behind, ahead, &piece);
            in = {std::vector<Object*>(16, line), std::vector<Track*>(16, piece), locomotives(), coachSets()};
        } else {
            probe = scene().createObject("Probe Locomotive");
            probe->setTag("player_engine");
            probeBody = probe->addComponent<engine::Rigidbody>();
            probeBody->setUseGravity(false);
            probe->addComponent<engine::BoxCollider>()->setSize({3, 3, 18});
        }
        cabObjects = railcab::world::buildDrivingCab(scene(), in, cabFiles);
        if (withTrain) tagTrain();
        railcab::world::AssetSink sink;
        railcab::world::addLevel(scene(), cabObjects, sink);
        Object* holder = scene().find("GameController");
        controller = holder->getComponent<GameController>();
        timer = scene().find("Level Time and XP")->getComponent<LevelTimer>();
        for (Object* m : markers)
            for (auto* list : {&timer->_nextLevelObjectHP, &timer->_nextLevelObjectHM, &timer->_nextLevelObjectPL,
                               &timer->_nextLevelObjectLP, &timer->_nextLevelObjectHL, &timer->_nextLevelObjectLH,
                               &timer->_nextLevelObjectDA, &timer->_nextLevelObjectAD})
                list->emplace_back(m);
        run(0.02f);
    }

    // The cab's train gets colliders and the coach tags of the shipped templates, so triggers see it.
    void tagTrain() {
        Object* train = scene().findWithTag("player_train");
        ASSERT_TRUE(train);
        std::vector<Object*> cars;
        for (Object* child : train->children())
            if (child->getComponent<TrackCart>()) cars.push_back(child);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            cars[i]->addComponent<engine::BoxCollider>()->setSize({3, 3, 12});
            if (i > 0) cars[i]->setTag(i + 1 == cars.size() ? "player_last_coach" : "player_coach");
        }
    }

    Object* marker(const std::string& name, const Vec3& at) {
        Object* o = scene().createObject(name);
        o->setPosition(at);
        return o;
    }

    // A trigger volume of `size` centred at `at`.
    Object* volume(const std::string& name, const Vec3& at, const Vec3& size, const std::string& tag = "Untagged") {
        Object* o = scene().createObject(name);
        o->setPosition(at);
        o->setTag(tag);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setTrigger(true);
        return o;
    }

    // Runs until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool runUntil(F done, float seconds) {
        for (int i = 0; i < int(seconds * 50); ++i) {
            if (done()) return true;
            rt.frame(0.02f);
        }
        return done();
    }

    bool shown(const engine::Ref<Object>& panel) const { return panel && panel->activeSelf(); }

    engine::Button* buttonNamed(const std::string& name) {
        Object* o = nullptr;
        for (Object* root : scene().roots())
            root->visit(true, [&](const Object& each) {
                if (each.name() == name) o = const_cast<Object*>(&each);
                return o == nullptr;
            });
        return o ? o->getComponent<engine::Button>() : nullptr;
    }

    engine::Rigidbody& locomotive() { return *cabObjects.controller->_engineRigidbody; }

    railcab::world::CabObjects cabObjects;
    GameController* controller = nullptr;
    LevelTimer* timer = nullptr;
    Object* probe = nullptr;
    engine::Rigidbody* probeBody = nullptr;
};

}  // namespace level_test

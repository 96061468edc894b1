#pragma once
// A running scene with a fresh in-memory preference store, a straight line of track pieces, built-in train
// templates of the shape the assembler expects, and the cab's controls, all made in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/files/Files.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiRegistration.h"
#include "game/data/PrefKeys.h"
#include "game/driving/SpeedController.h"
#include "game/driving/TrainGenerationAdvance.h"
#include "game/registry.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "tools/scenegen/DrivingHud.h"

namespace driving_test {

using engine::Object;
using engine::Prefab;
using engine::Quat;
using engine::Vec3;
using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;

inline void registerTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& types = engine::TypeRegistry::instance();
    engine::registerPhysicsTypes(types);
    engine::registerUiTypes(types);
    registerGameTypes(types);
}

// The selection the menu hands over.
struct Selection {
    int journey = 1;
    int reverse = 0;
    int quickPlay = 0;
    int engine = 1;  // the locomotive slot of the mode's key
    int coach = 1;
};

// The cab's controls made by DrivingFixture::cab().
struct Cab {
    SpeedController* controller = nullptr;
    engine::Slider* throttle = nullptr;
    engine::Image* forward = nullptr;
    engine::Image* reverse = nullptr;
    engine::Image* brake = nullptr;
    engine::Text* speed = nullptr;
    engine::Text* limit = nullptr;
    std::shared_ptr<engine::Sprite> lit, unlit, brakeOn, brakeOff;
};

class DrivingFixture : public ::testing::Test {
protected:
    static constexpr float kPieceLength = 25;   // u
    static constexpr float kCoachSpacing = 14;  // u between cart origins in a coach set

    DrivingFixture() {
        rt.resetScene("driving test", 1);
        engine::Log::setEcho(false);
        registerTypesOnce();
        engine::Prefs::use(&store);
        engine::AssetDatabase::setCurrent(&assets);
    }
    ~DrivingFixture() override {
        engine::Files::setPersistentDataPath({});
        engine::AssetDatabase::setCurrent(nullptr);
        engine::Prefs::use(nullptr);
    }

    void select(const Selection& s) {
        Pref::set(Keys::SELECTED_JOURNEY, s.journey);
        Pref::set(Keys::REVERSE_JOURNEY, s.reverse);
        Pref::set(Keys::QUICK_PLAY, s.quickPlay);
        Pref::set(s.quickPlay == 1 ? Keys::SELECTED_TRAIN : Keys::DEFAULT_SELECT_TRAIN_ENGINE, s.engine);
        Pref::set(s.quickPlay == 1 ? Keys::SELECTED_COACH : Keys::DEFAULT_COACH_SELECT, s.coach);
    }

    // A straight route along +z through `through`: `behind` u of pieces before it, `ahead` u after. Returns the
    // route object; `startPiece` is the piece under `through`.
    Object* route(const std::string& name, const Vec3& through, float behind, float ahead, Track** startPiece) {
        Object* root = scene().createObject(name);
        Track* previous = nullptr;
        const int count = int((behind + ahead) / kPieceLength);
        for (int i = 0; i < count; ++i) {
            Object* o = scene().createObject(name + " piece " + std::to_string(i), root);
            const float z = through.z - behind + float(i) * kPieceLength;
            o->setPosition(Vec3(through.x, through.y, z));
            Track* t = o->addComponent<Track>();
            t->endTransform = Oxbrin::Track::SimpleTransform(Vec3(0, 0, kPieceLength), engine::math::identity());
            t->brakes->targetSpeed = 0;
            if (previous) {
                previous->SetNextTrack(t);
                t->SetPrevTrack(previous);
            }
            if (through.z >= z && through.z < z + kPieceLength) *startPiece = t;
            previous = t;
        }
        return root;
    }

    // A cart of mass 1 (the line's forces are small) on a template object.
    static Object* cart(engine::Scene& holder, const std::string& name, Object* parent, const Vec3& local) {
        Object* o = holder.createObject(name, parent);
        o->setLocalPosition(local);
        auto* body = o->addComponent<engine::Rigidbody>();
        body->setMass(1);
        body->setUseGravity(false);
        o->addComponent<TrackCart>();
        return o;
    }

    // A coach set: the placeholder locomotive at the root's origin and `coaches` coaches behind it.
    std::shared_ptr<Prefab> coachSet(const std::string& name, int coaches) {
        auto prefab = std::make_shared<Prefab>();
        prefab->setName(name);
        Object* root = prefab->holder().createObject(name);
        root->setTag("player_train");
        cart(prefab->holder(), "Placeholder Engine", root, Vec3(0));
        for (int i = 1; i <= coaches; ++i)
            cart(prefab->holder(), "Coach " + std::to_string(i), root, Vec3(0, 0, -kCoachSpacing * float(i)));
        return prefab;
    }

    // A locomotive with its coupling: only the distance along the train is held.
    std::shared_ptr<Prefab> locomotive(const std::string& name) {
        auto prefab = std::make_shared<Prefab>();
        prefab->setName(name);
        Object* root = cart(prefab->holder(), name, nullptr, Vec3(0));
        root->setTag("player_engine");
        auto* coupling = root->addComponent<engine::ConfigurableJoint>();
        coupling->zMotion = engine::JointMotion::Locked;
        return prefab;
    }

    // Built-in slots 1..6: locomotive n, and coach set n with n coaches.
    std::vector<std::shared_ptr<Prefab>> locomotives() {
        std::vector<std::shared_ptr<Prefab>> out;
        for (int n = 1; n <= TrainGenerationAdvance::kBuiltInSlots; ++n)
            out.push_back(locomotive("Locomotive " + std::to_string(n)));
        return out;
    }
    std::vector<std::shared_ptr<Prefab>> coachSets() {
        std::vector<std::shared_ptr<Prefab>> out;
        for (int n = 1; n <= TrainGenerationAdvance::kBuiltInSlots; ++n)
            out.push_back(coachSet("Coach Set " + std::to_string(n), n));
        return out;
    }

    // The assembler alone, with the built-in templates and the start pieces by route index.
    TrainGenerationAdvance* assembler(const std::vector<Track*>& startPieces) {
        Object* o = scene().createObject("Train Generation");
        o->setActive(false);  // the lists must be in place before it wakes
        auto* a = o->addComponent<TrainGenerationAdvance>();
        a->_allEngineList = locomotives();
        a->_allCoachList = coachSets();
        for (Track* t : startPieces) a->_CurrentTrackList.emplace_back(t);
        o->setActive(true);
        return a;
    }

    // The driving scene's cab as the scene generator builds it: assembler, controller and HUD. The stored
    // selection is built at once; `withTemplates` false leaves the assembler without train templates.
    Cab cab(const std::vector<Object*>& routes, const std::vector<Track*>& startPieces, bool withTemplates = true) {
        railcab::world::CabInputs in{routes, startPieces, {}, {}};
        if (withTemplates) {
            in.locomotives = locomotives();
            in.coachSets = coachSets();
        }
        railcab::world::CabObjects built = railcab::world::buildDrivingCab(scene(), in, cabFiles);
        Cab c;
        SpeedController& sc = *built.controller;
        c.controller = &sc;
        c.throttle = sc._mySpeedSlider.get();
        c.forward = sc._forwardImage.get();
        c.reverse = sc._reverseImage.get();
        c.brake = sc._breakImage.get();
        c.speed = sc._speed.get();
        c.limit = sc._speedLimitText.get();
        c.lit = sc._fwdON;
        c.unlit = sc._fwdOFF;
        c.brakeOn = sc._breakOnImg;
        c.brakeOff = sc._breakOffImg;
        return c;
    }

    engine::Scene& scene() { return rt.activeScene(); }

    // Frames of 1/50 s: one physics step each.
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) rt.frame(0.02f);
    }

    std::map<std::string, std::string> cabFiles;  // the HUD's sprite files
    engine::PreferenceStore store;  // in memory
    engine::AssetDatabase assets;
    engine::Runtime rt;
};

}  // namespace driving_test

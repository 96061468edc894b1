#pragma once
// A running scene with a fresh in-memory preference store and input, and a stand-in for the player's train:
// a locomotive object carrying the three camera targets the rig finds by tag, which tests move by hand.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/data/PrefKeys.h"
#include "tests/core/ExpectVec.h"

namespace presentation_test {

using engine::Object;
using engine::Vec3;

struct Train {
    Object* engine;
    Object* top;     // "engine_top_target"
    Object* driver;  // "driver_outer_target"
    Object* back;    // "back_target", behind the last coach
};

class PresentationFixture : public ::testing::Test {
protected:
    PresentationFixture() {
        engine::Log::setEcho(false);
        engine::Prefs::use(&store);
        engine::Input::reset();
        rt.addService(&input);
        rt.resetScene("presentation test");
    }
    ~PresentationFixture() override {
        engine::Input::reset();
        engine::Prefs::use(nullptr);
    }

    engine::Scene& scene() { return rt.activeScene(); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1 / 60.f);
    }

    // The locomotive faces +Z at `at`; its targets sit where the train templates put them.
    Train train(const Vec3& at = {0, 0, 0}) {
        Train t;
        t.engine = scene().createObject("Locomotive");
        t.engine->setTag("player_engine");
        t.engine->setPosition(at);
        t.top = child(t.engine, "Top", "engine_top_target", {0, 7, -2});
        t.driver = child(t.engine, "Driver", "driver_outer_target", {2.2f, 3.3f, 6});
        t.back = child(t.engine, "Back", "back_target", {0, 5, -120});
        return t;
    }
    Object* child(Object* parent, const std::string& name, const std::string& tag, const Vec3& local) {
        Object* o = scene().createObject(name, parent);
        o->setTag(tag);
        o->setLocalPosition(local);
        return o;
    }
    engine::Camera* camera(const std::string& name, Object* parent = nullptr) {
        Object* o = scene().createObject(name, parent);
        return o->addComponent<engine::Camera>();
    }

    // One finger down at `from`, then moved by `step` pixels in each of `moves` frames (still held after).
    void dragFinger(engine::Vec2 from, engine::Vec2 step, int moves) {
        engine::Input::injectPointerDown(from);
        frames();
        for (int i = 1; i <= moves; ++i) {
            engine::Input::injectPointerMove(from + step * float(i));
            frames();
        }
    }
    void liftFinger(engine::Vec2 at) {
        engine::Input::injectPointerUp(at);
        frames(2);
    }

    engine::PreferenceStore store;  // in memory
    engine::InputService input;
    engine::Runtime rt;
};

}  // namespace presentation_test

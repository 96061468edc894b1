#pragma once
// A fresh runtime and scene per test, with helpers that lay track pieces.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/track/Track.h"
#include "game/track/TrackRegistry.h"

namespace track_test {

using engine::Quat;
using engine::Vec3;
using Oxbrin::Track::SimpleTransform;
using Oxbrin::Track::Track;

class TrackFixture : public ::testing::Test {
protected:
    TrackFixture() : scene(rt.resetScene("track test")) {
        engine::Log::setEcho(false);
        Oxbrin::Track::registerTrackTypes(engine::TypeRegistry::instance());
    }

    // A piece at `position`/`rotation` whose end lies at `end` in its own frame.
    Track* piece(const std::string& name, const Vec3& position = Vec3(0), const Quat& rotation = Quat(1, 0, 0, 0),
                 const SimpleTransform& end = SimpleTransform(Vec3(0, 0, 5), Quat(1, 0, 0, 0))) {
        engine::Object* o = scene.createObject(name);
        o->setPosition(position);
        o->setRotation(rotation);
        Track* t = o->addComponent<Track>();
        t->endTransform = end;
        return t;
    }

    // Runs frames of 1/50 s, one physics step each.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(0.02f);
    }

    engine::Runtime rt;
    engine::Scene& scene;
};

}  // namespace track_test

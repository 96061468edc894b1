#pragma once
// The level with a probe locomotive (LevelFixture) and the HUD's signal, plus what the line's rules act on: a
// straight side line along +z at x = 50, clear of the probe, for AI trains and traffic.
#include "engine/ui/Image.h"
#include "game/rules/AITrainStartPoint.h"
#include "tests/level/LevelFixture.h"
#include "tools/scenegen/SignalHud.h"

namespace rules_test {

using engine::Object;
using engine::Vec3;
using level_test::Selection;
using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;

class RulesFixture : public level_test::LevelFixture {
protected:
    static constexpr float kSideLine = 50;  // x of the side line

    // The level of `journey`, the probe standing at the origin.
    void level(int journey) {
        Selection s;
        s.journey = journey;
        startLevel(s, false);
        hud = railcab::world::buildSignalHud(scene(), *scene().find("Turn Arrows"), controller);
        run(0.02f);
    }
    // The side line's pieces from z = 0 to 1000; the piece under z = `at` is returned.
    Track* sideLine(float at = 100) {
        Track* piece = nullptr;
        route("Side Line", Vec3(kSideLine, 0, at), at, 1000 - at, &piece);
        return piece;
    }
    // The probe passes through a volume: in for a step, then on beyond it.
    void pass(Object* volume) {
        probe->setPosition(volume->position());
        run(0.04f);
        probe->setPosition(volume->position() + Vec3(0, 0, 40));
        run(0.04f);
    }
    engine::Image* image(Object* o) { return o->getComponent<engine::Image>(); }

    railcab::world::SignalHudObjects hud;
};

}  // namespace rules_test

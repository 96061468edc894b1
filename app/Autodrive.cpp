/*
 * Puts an autopilot into the active scene and turns its report into a finished flag, a one-line
 * summary and an exit code. attach() comes first: until it succeeds pilot_ is empty, and the other
 * methods then answer not finished, a summary of default values and exit code 1.
 */
#include "app/Autodrive.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/autopilot/Autopilot.h"
#include "game/driving/SpeedController.h"

bool Autodrive::attach(engine::Runtime& runtime, bool ignoreRedSignals, std::string& error) {
    engine::Scene& scene = runtime.activeScene();
    engine::Object* cab = scene.find("Speed Controller");
    // Checked before anything is created, so a refused scene gains no Autopilot object.
    if (!cab || !cab->getComponent<SpeedController>()) {
        error = "--autodrive: the scene \"" + scene.name() + "\" has no cab to drive";
        return false;
    }
    pilot_ = scene.createObject("Autopilot")->addComponent<Autopilot>();
    pilot_->ignoreRedSignals = ignoreRedSignals;
    return true;
}

bool Autodrive::finished() const { return pilot_ && pilot_->finished(); }

std::string Autodrive::summary(int journey) const {
    AutopilotReport r;
    if (pilot_) r = pilot_->report();
    // A run cut short still reports Running; only the local copy of the report is changed.
    if (r.outcome == autopilot::Outcome::Running) r.outcome = autopilot::Outcome::Stopped;
    const std::string outcome = autopilot::outcomeName(r.outcome) + (r.hit.empty() ? "" : " into " + r.hit);
    char line[512];
    std::snprintf(line, sizeof line,
                  "autodrive: journey %d %s, clock %.1f s of %.0f s allotted, stops %d of %d, %.0f XP, %d coins "
                  "earned (balance %d)",
                  journey, outcome.c_str(), r.clock, r.allotted, r.stopsMade, r.stops, r.xp, r.coins, r.balance);
    return line;
}

int Autodrive::exitCode() const { return pilot_ && pilot_->report().outcome == autopilot::Outcome::Completed ? 0 : 1; }

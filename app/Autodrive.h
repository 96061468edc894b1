#pragma once
// `railcab --autodrive`: puts the autopilot into the running driving scene and reports how its run ended, in
// one line. Shared by the executable and the benchmark of an autopilot run.
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Runtime;
}
class Autopilot;

class Autodrive {
public:
    // Adds an Autopilot to the active scene. false with `error` when the scene has no cab to drive.
    bool attach(engine::Runtime& runtime, bool ignoreRedSignals, std::string& error);
    // The level has ended (completed, crashed or timed out) and its end panel has come up.
    bool finished() const;
    // "autodrive: journey 5 completed, clock 512.3 s of 900 s allotted, stops 3 of 3, 900 XP, 9000 coins
    // earned (balance 9000)"; "stopped" when the run was ended before the level; after a crash the outcome
    // names what was hit ("crashed into Crossing West Car 1").
    std::string summary(int journey) const;
    // 0 only when the level was completed.
    int exitCode() const;

private:
    engine::Ref<Autopilot> pilot_;
};

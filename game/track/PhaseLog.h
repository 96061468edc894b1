#pragma once
// Oxbrin::Track::PhaseLog — writes a line to the log when a scene event calls it, so that scenes can report
// what their behaviours' events say (the track yard logs its station's phases with it).
#include <string>

#include "engine/core/Behaviour.h"

namespace Oxbrin::Track {

class PhaseLog : public engine::Behaviour {
public:
    std::string prefix;  // scene: put before every line, e.g. the name of what is reported on

    void Log(const std::string& message);
};

}  // namespace Oxbrin::Track

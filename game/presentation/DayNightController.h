#pragma once
// DayNightController — a 24-hour clock that turns a sun light: `speed` simulated seconds pass per second of game
// time; the sun stands on the horizon at 06:00 and highest at 12:00, its intensity rises from 0.5 at midnight
// to 1.5 at noon and falls to 0 by the next midnight; the clock label shows "HH:MM".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
class Text;
}  // namespace engine

class DayNightController : public engine::Behaviour {
public:
    static constexpr float kDay = 86400;  // s

    float time = 0;              // s of the simulated day, 0..86400
    std::string currenttine;     // the time as "HH:MM:SS"
    engine::Ref<engine::Object> sunTransform;
    engine::Ref<engine::Light> sunLight;
    int days = 0;                // days completed
    float intensityLight = 0;    // the last intensity set
    int speed = 60;              // simulated seconds per second
    engine::Ref<engine::Text> clock;

    void update() override;
    // Applies `time` to the clock, the sun's angle and its light (update calls it after advancing the time).
    void show();
};

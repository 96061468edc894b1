/*
 * The label, the sun's angle and the light all derive from `time` alone, which update advances
 * before calling show.
 */
#include "game/presentation/DayNightController.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"

void DayNightController::update() {
    time += engine::Time::deltaTime() * float(speed);
    if (time > kDay) {
        time = 0;
        ++days;
    }
    show();
}

void DayNightController::show() {
    const int whole = int(time);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", (whole / 3600) % 24, (whole / 60) % 60, whole % 60);
    currenttine = text;
    if (clock) clock->text = currenttine.substr(0, 5);
    if (sunTransform) sunTransform->setRotation(engine::math::euler((time - 21600) / kDay * 360, 0, 0));
    // c falls from 1 at midnight to 0 at noon and -1 at the next midnight: 06:00 gives 1.5 - 0.5 =
    // 1, 18:00 gives 1.5 - 0.75 = 0.75.
    const float c = (43200 - time) / 43200;
    intensityLight = time < 43200 ? 1.5f - c : 1.5f + 1.5f * c;
    if (sunLight) sunLight->intensity = intensityLight;
}

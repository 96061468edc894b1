/*
 * Answers every time query from the clock of the current Runtime, which is looked up again on each
 * call, so nothing here goes stale when the Runtime changes.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Outside a Runtime (pure unit tests) the clock reads as a stopped default clock.
Clock& clock() {
    static Clock idle;
    Runtime* r = Runtime::currentOrNull();
    return r ? r->clock() : idle;
}
}  // namespace

float Time::deltaTime() { return clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
// Zero and negative steps become the default 0.02 s, so the stored step is positive.
void Time::setFixedDeltaTime(float seconds) { clock().fixedDeltaTime = seconds > 0 ? seconds : 0.02f; }
float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) { clock().timeScale = scale < 0 ? 0 : scale; }
double Time::time() { return clock().time; }
double Time::fixedTime() { return clock().fixedTime; }
double Time::realtimeSinceStartup() { return clock().realTime; }
// Both terms are scaled time, so the difference also stands still while the time scale is 0.
double Time::timeSinceLevelLoad() { return clock().time - clock().sceneLoadTime; }
long Time::frameCount() { return clock().frameCount; }

}  // namespace engine

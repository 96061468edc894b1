/*
 * Casts a ray from the main camera through the point of a press and swings the switcher when the
 * hit is on this object. The press is not consumed, so each TouchSwitch tests it for itself.
 */
#include "game/track/TouchSwitch.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/track/TrackSwitcher.h"

namespace Oxbrin::Track {

namespace {
// The screen point of a press that began this frame: a new touch, or the mouse (which counts as one).
bool pressBegan(engine::Vec2& at) {
    // The first touch that began this frame wins; a second one beginning in the same frame is
    // ignored.
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        at = t.position;
        return true;
    }
    return false;
}
}  // namespace

bool TouchSwitch::pressedHere() const {
    engine::Vec2 at;
    // The press test comes first, so frames without one cost no ray.
    if (!pressBegan(at)) return false;
    if (const engine::EventSystem* events = engine::EventSystem::current(); events && events->isPointerOverUi())
        return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vec2 screen = engine::Input::screenSize();
    const engine::Ray ray = camera->screenPointToRay(at, int(screen.x), int(screen.y));
    engine::RaycastHit hit;
    return engine::Physics::raycast(ray.origin, ray.direction, kReach, hit) && hit.object == &object();
}

void TouchSwitch::update() {
    if (switcher && pressedHere()) switcher->Switch();
}

}  // namespace Oxbrin::Track

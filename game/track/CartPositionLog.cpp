/*
 * Schedules a repeating call that builds one log line from the cart's object, its current track
 * piece and its body's speed.
 */
#include "game/track/CartPositionLog.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace Oxbrin::Track {

void CartPositionLog::start() {
    if (!cart) cart = object().getComponent<TrackCart>();
    // A zero or negative interval falls back to 1 s. The value is also the initial delay, so
    // nothing is logged at start-up itself.
    float every = interval > 0 ? interval : 1;
    invokeRepeating("LogPosition", every, every);
}

void CartPositionLog::LogPosition() {
    TrackCart* c = cart.get();
    if (!c) return;
    engine::Object& o = c->object();
    auto* body = o.getComponent<engine::Rigidbody>();
    std::string text = "Cart ";
    text.append(o.name()).append(" at ").append(engine::math::toString(o.position())).append(" on ");
    text.append(c->CurrentTrack() ? c->CurrentTrack()->object().name() : std::string("no track"));
    // A cart without a rigid body is logged with speed 0.
    text.append(", ").append(formatNumber(body ? body->speed() : 0)).append(" u/s");
    engine::Log::info(text);
}

}  // namespace Oxbrin::Track

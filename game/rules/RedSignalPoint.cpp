#include "game/rules/RedSignalPoint.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/rules/HudSignal.h"
#include "game/track/TurnArrows.h"

void RedSignalPoint::start() {
    Oxbrin::Track::hideOwnRenderer(object());
    HudSignal hud = HudSignal::find(scene());
    _Signal = hud.frame;
    _redLight = hud.red;
    _greenLight = hud.green;
}

void RedSignalPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    showImage(_Signal.get(), true);
    showImage(_redLight.get(), true);
    if (auto* trigger = object().getComponent<engine::Collider>()) trigger->setEnabled(false);
}

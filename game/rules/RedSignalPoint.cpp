#include "game/rules/RedSignalPoint.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/rules/AITrainStartPoint.h"
#include "game/rules/HudSignal.h"
#include "game/track/TurnArrows.h"

void RedSignalPoint::start() {
    Oxbrin::Track::hideOwnRenderer(object());
    HudSignal::findFor(*this, scene());
}

void RedSignalPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    // A crossing train that has already cleared the line left the signal green: red would tell a lie.
    if (AITrainStartPoint::_RedSignalFine) {
        showImage(_Signal.get(), true);
        showImage(_redLight.get(), true);
    }
    if (auto* trigger = object().getComponent<engine::Collider>()) trigger->setEnabled(false);
}

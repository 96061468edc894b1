/*
 * Times the locomotive's stop inside the platform volume and then carries out the boarding.
 * onTriggerStay starts or cancels the count by speed, onTriggerExit cancels it, and a count that
 * runs out calls board(), which updates the scene and deactivates this object last. The handlers
 * share wait_, which tells whether a count is under way.
 */
#include "game/level/MidStationWait.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/ads/Adverts.h"

void MidStationWait::start() {
    engine::Object* engine = scene().findWithTag("player_engine");
    _rigidbody = engine ? engine->getComponent<engine::Rigidbody>() : nullptr;
    if (!_rigidbody) engine::Log::warning(object().name() + ": no locomotive (tag player_engine); no stop here");
    _UIMessagePopUp = scene().findWithTag("stationapproach");
    if (_UIMessagePopUp)
        _vec = {_UIMessagePopUp->localPosition().x, _UIMessagePopUp->localPosition().y};
    else
        engine::Log::warning(object().name() + ": no pop-up tagged stationapproach; the boarding message is not shown");
}

void MidStationWait::onTriggerStay(engine::Collider& other) {
    // Compares with the very object that carries the locomotive's body, so other colliders in the
    // volume neither start nor cancel the count.
    if (!_rigidbody || &other.object() != &_rigidbody->object()) return;
    if (_rigidbody->speed() < kStopSpeed) {
        // One count per unbroken stop: a count started at a later slow step would only end later.
        if (!wait_.running()) wait_ = startRoutine(waitThenBoard());
    } else {
        // A single step at 2 u/s or more discards the whole count: a train that rolls on after 4 s
        // has to stand for the full 5 s again.
        stopRoutine(wait_);
    }
}

void MidStationWait::onTriggerExit(engine::Collider& other) {
    if (_rigidbody && &other.object() == &_rigidbody->object()) stopRoutine(wait_);
}

engine::Routine MidStationWait::waitThenBoard() {
    co_await engine::seconds(kStopTime);
    board();
}

// Changes only the height: x was read at start-up and z is taken from the pop-up's present
// position.
void MidStationWait::movePopUp(float y) {
    if (!_UIMessagePopUp) return;
    _vec.y = y;
    _UIMessagePopUp->setLocalPosition({_vec.x, _vec.y, _UIMessagePopUp->localPosition().z});
}

void MidStationWait::board() {
    if (_UIMessagePopUp && _UIMessagePopUp->childCount() > 0)
        if (auto* text = _UIMessagePopUp->child(0)->getComponent<engine::Text>()) text->setText(_leaveStationMsg);
    movePopUp(kPopUpShown);
    // Has to be off before the train departs, or driving on from a correct stop would fail the
    // run.
    if (_midStationStopFail) _midStationStopFail->setActive(false);
    if (_PAIstartpoint) {
        movePopUp(kPopUpHidden);
        _PAIstartpoint->setEnabled(true);
    }
    // The lamps change as a pair; with only one of them linked, neither is touched.
    if (signalRedPhy && signalGreenPhy) {
        signalGreenPhy->setEnabled(true);
        signalRedPhy->setEnabled(false);
    }
    // A timed call outlives this object's deactivation, which ends every routine on it, this one included:
    // so it is scheduled first and the deactivation comes last.
    invoke("MessageClose", kMessageTime);
    object().setActive(false);
}

void MidStationWait::MessageClose() { movePopUp(kPopUpHidden); }

void MidStationWait::onDisable() {
    Adverts::current().showInterstitial();
    engine::Log::error("Train should stop here");
}

/*
 * Announces an approaching station by text and sound when the player's locomotive passes. start
 * keeps the pop-up's x and finds its text; the trigger picks the message from the marker's own
 * name, moves the pop-up in and schedules MessageClose to take it out. Showing and hiding both go
 * through movePopUp, which changes only the height and leaves the object's active state alone.
 */
#include "game/rules/StationSignalLights.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/level/MidStationWait.h"
#include "game/level/SceneLookup.h"
#include "game/presentation/SoundManager.h"
#include "game/track/TurnArrows.h"

std::string StationSignalLights::messageFor(const std::string& markerName) {
    // The match is exact, so a marker with any other name gets the passenger text.
    return markerName == "final_station_msg" ? "Slow Down! Station Ahead!" : "Slow Down! Stop for passengers!";
}

void StationSignalLights::start() {
    Oxbrin::Track::hideOwnRenderer(object());
    _UIMessagePopUp = scene().findWithTag("stationapproach");
    if (_UIMessagePopUp) {
        _vec = {_UIMessagePopUp->localPosition().x, _UIMessagePopUp->localPosition().y};
        engine::Object* text = _UIMessagePopUp->child(0);
        _msgText = text ? text->getComponent<engine::Text>() : nullptr;
    } else {
        // _msgText is not looked up in this case; the trigger can still play the announcement.
        engine::Log::warning(object().name() + ": no pop-up tagged stationapproach; the station message is not shown");
    }
    _soundManager = SceneLookup::component<SoundManager>(scene(), "Sound Manager All Sources", "StationSignalLights");
}

void StationSignalLights::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    _stationApproachMsg = messageFor(object().name());
    if (_msgText) _msgText->setText(_stationApproachMsg);
    movePopUp(MidStationWait::kPopUpShown);
    if (auto* trigger = object().getComponent<engine::Collider>()) trigger->setEnabled(false);
    if (_soundManager) _soundManager->NextStationAudioSourcePositionChange(_comingStationNo);
    invoke("MessageClose", kMessageTime);
}

void StationSignalLights::MessageClose() { movePopUp(MidStationWait::kPopUpHidden); }

void StationSignalLights::movePopUp(float y) {
    if (!_UIMessagePopUp) return;
    _vec.y = y;
    // z is read back from the pop-up so that the move keeps its depth.
    _UIMessagePopUp->setLocalPosition({_vec.x, _vec.y, _UIMessagePopUp->localPosition().z});
}

/*
 * Judges whether the player waited for the crossing train, and turns the signal green behind that
 * train. The outcome rests on two statics of AITrainStartPoint and on which event comes first. If
 * the last coach leaves while signalFine is 0, _RedSignalFine turns false and the player's later
 * entry is paid. If the player enters first, signalFine becomes 1 and the coach's exit no longer
 * clears the flag.
 */
#include "game/rules/SignalGreen.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/data/PrefKeys.h"
#include "game/level/LevelTimer.h"
#include "game/level/SceneLookup.h"
#include "game/rules/AITrainStartPoint.h"
#include "game/rules/CheckpointReward.h"
#include "game/rules/HudSignal.h"
#include "game/track/TurnArrows.h"

namespace {

template <class T>
void swapLamp(const engine::Ref<T>& lit, const engine::Ref<T>& green, void (*show)(T&, bool)) {
    // Without a lit lamp the pair is skipped whole, so its green counterpart is left as it was.
    if (!lit) return;
    show(*lit, false);
    if (green) show(*green, true);
}

void showRenderer(engine::MeshRenderer& r, bool shown) { r.setEnabled(shown); }
void showObject(engine::Object& o, bool shown) { o.setActive(shown); }

}  // namespace

void SignalGreen::start() {
    Oxbrin::Track::hideOwnRenderer(object());
    _stopTrainMsg = HudSignal::findFor(*this, scene()).stopMessage;
    _levelTimerClass = SceneLookup::component<LevelTimer>(scene(), "Level Time and XP", "SignalGreen");
}

void SignalGreen::onTriggerEnter(engine::Collider& other) {
    // The first entry sets signalFine, so a second entry cannot be paid again until a start point
    // puts it back to 0.
    if (!other.object().compareTag("player_engine") || AITrainStartPoint::signalFine != 0) return;
    AITrainStartPoint::signalFine = 1;
    if (AITrainStartPoint::_RedSignalFine) return;  // run at red: no reward here
    CheckpointReward::pay(_levelTimerClass.get());
    Pref::add(Keys::RED_LIGHT_STOP, 1);
}

void SignalGreen::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("player_ai_lastcoach")) return;
    showImage(_greenLight.get(), true);
    pulse(_greenLight.get(), true);
    showImage(_redLight.get(), false);
    if (_stopTrainMsg) _stopTrainMsg->setActive(false);
    invoke("SignalOFF", kSignalOffDelay);
    turnTracksideGreen();
    // The line is clear before the player got here: reaching the signal now earns the reward.
    if (AITrainStartPoint::signalFine == 0) AITrainStartPoint::_RedSignalFine = false;
}

void SignalGreen::turnTracksideGreen() {
    swapLamp(_redPhysical, _redPhysical_Green, showRenderer);
    swapLamp(_yellowPhysical, _yellowPhysical_Green, showRenderer);
    swapLamp(_redPhysical2, _redPhysical2_Green, showRenderer);
    swapLamp(_redPhysicalGO, _redPhysical_GreenGO, showObject);
    swapLamp(_yellowPhysicalGO, _yellowPhysical_GreenGO, showObject);
    swapLamp(_redPhysical2GO, _redPhysical2_GreenGO, showObject);
}

void SignalGreen::SignalOFF() {
    // onTriggerExit hides the red lamp without pausing its tween, so its pulse is stopped here
    // along with the green one.
    for (engine::Image* image : {_Signal.get(), _redLight.get(), _greenLight.get()}) {
        showImage(image, false);
        pulse(image, false);
    }
}

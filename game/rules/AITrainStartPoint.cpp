/*
 * Freezes its own train at wake-up, then releases it and schedules the red signal when the
 * player's locomotive enters the volume. _allCart and _allRB carry the frozen parts from awake()
 * to AllResetValueActive1(). start() remembers where the turn arrows stand, so that SignalRed()
 * can later shift them sideways at their old height. The volume disables its own collider after
 * firing.
 */
#include "game/rules/AITrainStartPoint.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/data/PrefKeys.h"
#include "game/rules/HudSignal.h"
#include "game/track/DefinedSwitchTrack.h"
#include "game/track/Track.h"
#include "game/track/TurnArrows.h"

namespace {
engine::Vec2 localXY(const engine::Image* image) {
    if (!image) return engine::Vec2(0);
    const engine::Vec3 p = image->object().localPosition();
    return {p.x, p.y};
}

// Takes y from the remembered position, replaces x and sets z to 0. The new x is remembered even
// when the arrow is missing.
void placeArrow(engine::Image* arrow, engine::Vec2& remembered, float x) {
    remembered.x = x;
    if (arrow) arrow->object().setLocalPosition(engine::Vec3(x, remembered.y, 0));
}
}  // namespace

void AITrainStartPoint::awake() {
    if (!AITrainCars::actsOn(Pref::get(Keys::SELECTED_JOURNEY))) return;
    AITrainCars::freeze(_ownTrain.get(), _allCart, _allRB);
}

void AITrainStartPoint::start() {
    Oxbrin::Track::hideOwnRenderer(object());
    _stopTrainMsg = HudSignal::findFor(*this, scene()).stopMessage;
    Oxbrin::Track::TurnArrows arrows = Oxbrin::Track::findTurnArrows(scene());
    _leftTurn = arrows.left;
    _rightTurn = arrows.right;
    _vecLeftImage = localXY(arrows.left);
    _vecRightImage = localXY(arrows.right);
    _RedSignalFine = true;
    signalFine = 0;
}

void AITrainStartPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    // The same journey test as in awake(), so the release matches the freeze. The signal and drive
    // steps below run on other journeys too.
    if (AITrainCars::actsOn(Pref::get(Keys::SELECTED_JOURNEY))) AllResetValueActive1();
    _RedSignalFine = true;
    signalFine = 0;
    // The train is set moving in this call, while the red signal follows after the wait.
    invoke("SignalRed", _signalWaitTime);
    AITrainCars::drive(aiTrainTrack.get(), _AITrainSpeed);
    if (signalGreenPhy) {
        signalGreenPhy->setEnabled(false);
        if (signalRedPhy) signalRedPhy->setEnabled(true);
    }
    if (auto* trigger = object().getComponent<engine::Collider>()) trigger->setEnabled(false);
}

void AITrainStartPoint::AllResetValueActive1() { AITrainCars::release(_allCart, _allRB); }

void AITrainStartPoint::SignalRed() {
    LeftRightImageReposition();
    showImage(_Signal.get(), true);
    showImage(_redLight.get(), true);
    pulse(_redLight.get(), true);
    if (Pref::get(Keys::SELECTED_JOURNEY) == 1 && _stopTrainMsg) _stopTrainMsg->setActive(true);
}

void AITrainStartPoint::LeftRightImageReposition() {
    using Oxbrin::Track::DefinedSwitchTrack;
    // One visible arrow is enough to move both, to -x and +x, so the pair stays symmetric about x
    // = 0.
    const bool arrowShown = (_leftTurn && _leftTurn->enabled()) || (_rightTurn && _rightTurn->enabled());
    const float x = arrowShown ? DefinedSwitchTrack::kArrowBesideSignal : DefinedSwitchTrack::kArrowAlone;
    placeArrow(_leftTurn.get(), _vecLeftImage, -x);
    placeArrow(_rightTurn.get(), _vecRightImage, x);
}

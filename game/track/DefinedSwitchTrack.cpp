/*
 * Prepares the HUD and the scene's TrainSwitch for the junction ahead when the player's locomotive
 * enters the volume. Start-up looks up the shared switch, arrows, message and signal icon and
 * remembers where the arrows stand. Entering then passes the three pieces to the switch, places
 * the arrow for the route's side and shows it. The scene objects found by lookup may be absent,
 * and the steps that need them are skipped.
 */
#include "game/track/DefinedSwitchTrack.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/data/PrefKeys.h"
#include "game/track/Track.h"
#include "game/track/TrainSwitch.h"
#include "game/track/TurnArrows.h"

namespace Oxbrin::Track {

namespace {
// A missing image gives (0, 0), so start-up needs no check of its own.
engine::Vec2 localXY(const engine::Image* image) {
    if (!image) return engine::Vec2(0);
    engine::Vec3 p = image->object().localPosition();
    return {p.x, p.y};
}

// The arrow moves sideways only; its height stays as the scene put it.
void placeArrow(engine::Image* arrow, engine::Vec2& remembered, float x) {
    // Only x is replaced; y comes from the position remembered at start-up, and local z is set to
    // 0.
    remembered.x = x;
    if (arrow) arrow->object().setLocalPosition(engine::Vec3(x, remembered.y, 0));
}
}  // namespace

void DefinedSwitchTrack::start() {
    hideOwnRenderer(object());
    engine::Object* operatorObject = scene().find("TrainSwitch");
    _TrainSwitch = operatorObject ? operatorObject->getComponent<TrainSwitch>() : nullptr;
    TurnArrows arrows = findTurnArrows(scene());
    _leftImage = arrows.left;
    _rightImage = arrows.right;
    _trackChangeMsg = arrows.message;
    engine::Object* signal = scene().findWithTag("signal");
    _SignalBaseImage = signal ? signal->getComponent<engine::Image>() : nullptr;
    _vecRightImage = localXY(_rightImage.get());
    _vecLeftImage = localXY(_leftImage.get());
}

void DefinedSwitchTrack::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("player_engine")) return;
    // This flag is shared by the whole TrainSwitch class, so it is set even when the scene has no
    // switch object.
    TrainSwitch::_buttonOn = true;
    if (_TrainSwitch) {
        _TrainSwitch->_track = _currentTrack.get();
        _TrainSwitch->_leftTrack = _leftTrack.get();
        _TrainSwitch->_rightTrack = _rightTrack.get();
    }
    // The search is case-sensitive and "right" is tested first, so text containing both words
    // shows the right arrow and text with neither shows none.
    if (_turnSide.find("right") != std::string::npos) {
        RightImageReposition();
        showArrow(_rightImage.get(), true);
    } else if (_turnSide.find("left") != std::string::npos) {
        LeftImageReposition();
        showArrow(_leftImage.get(), true);
    }
    if (Pref::get(Keys::SELECTED_JOURNEY) == 1 && _trackChangeMsg) _trackChangeMsg->setActive(true);
}

void DefinedSwitchTrack::HideTurnImages() {
    showArrow(_leftImage.get(), false);
    showArrow(_rightImage.get(), false);
    if (Pref::get(Keys::SELECTED_JOURNEY) == 1 && _trackChangeMsg) _trackChangeMsg->setActive(false);
}

float DefinedSwitchTrack::arrowDistance() const {
    // Read at the moment an arrow is placed; an icon shown or hidden later does not move it. The
    // left arrow uses the negated value, for example -191.5 beside a visible icon.
    return _SignalBaseImage && _SignalBaseImage->isActiveAndEnabled() ? kArrowBesideSignal : kArrowAlone;
}

void DefinedSwitchTrack::RightImageReposition() { placeArrow(_rightImage.get(), _vecRightImage, arrowDistance()); }
void DefinedSwitchTrack::LeftImageReposition() { placeArrow(_leftImage.get(), _vecLeftImage, -arrowDistance()); }

}  // namespace Oxbrin::Track

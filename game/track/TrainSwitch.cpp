#include "game/track/TrainSwitch.h"

#include "engine/ui/Slider.h"
#include "game/data/PrefKeys.h"
#include "game/track/Track.h"

namespace Oxbrin::Track {

void TrainSwitch::start() {
    _switcherOn = true;
    _buttonOn = false;
    DefaultPosition();
}

void TrainSwitch::update() {
    if (!_MyTurningSlider) return;
    float value = _MyTurningSlider->value();
    if (value > kRightThreshold) TrainRightSwitch();
    else if (value < kLeftThreshold) TrainLefttSwitch();
}

void TrainSwitch::TrainRightSwitch() { apply(_rightTrack.get()); }
void TrainSwitch::TrainLefttSwitch() { apply(_leftTrack.get()); }

void TrainSwitch::DefaultPosition() {
    if (_MyTurningSlider) _MyTurningSlider->setValue(kRestValue);
}

void TrainSwitch::apply(Track* branch) {
    if (!_buttonOn || !_switcherOn || !_track || !branch) return;
    // The control stays beyond its threshold for many frames; relinking to the same branch changes nothing.
    switch (Pref::get(Keys::REVERSE_JOURNEY)) {
        case 0:
            if (_track->NextTrack() != branch) _track->SetNextTrack(branch);
            break;
        case 1:
            if (_track->PrevTrack() != branch) _track->SetPrevTrack(branch);
            break;
        default: break;  // neither a forward nor a reverse journey: switches are inert
    }
}

}  // namespace Oxbrin::Track

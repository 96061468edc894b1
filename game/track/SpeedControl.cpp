/*
 * Turns slider values into target speeds and force limits on the pieces of a course. Each frame
 * update compares a slider with the value last seen: a change selects its course, and a positive
 * value ramps the pieces. Every write to a slider here is paired with one to lastSliderValue, so
 * that the code's own writes are not taken for the user's. Without a cart neither update nor the
 * emergency stop does anything.
 */
#include "game/track/SpeedControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/track/SimpleTransform.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace Oxbrin::Track {

void SpeedControl::start() {
    for (engine::Object* root : scene().roots()) {
        std::vector<TrackCart*> carts = root->getComponentsInChildren<TrackCart>();
        if (carts.empty()) continue;
        cart = carts.front();
        return;
    }
    engine::Log::error("A cart must be in the scene for this to work.");
    setEnabled(false);
}

std::vector<Track*> SpeedControl::GetPieces(Track* track) {
    std::vector<Track*> pieces;
    // A closed circuit A, B, C, A gives A, B, C; without the search the walk would never end. A
    // null track gives an empty list.
    for (Track* p = track; p && std::find(pieces.begin(), pieces.end(), p) == pieces.end(); p = p->NextTrack())
        pieces.push_back(p);
    return pieces;
}

void SpeedControl::WipeSliders() {
    for (Course& course : courses) {
        if (course.speedSlider) course.speedSlider->setValue(0);
        course.lastSliderValue = 0;
    }
}

// The velocity is zeroed so that the cart does not carry its speed over from the course it left.
void SpeedControl::putCartOn(Track* first) {
    cart->SwitchCurrentSectionTo(first);
    first->TrackAbsoluteStart().ApplyTo(cart->object());
    if (auto* body = cart->object().getComponent<engine::Rigidbody>()) body->setVelocity(engine::Vec3(0));
}

void SpeedControl::update() {
    if (!cart) return;
    for (Course& course : courses) {
        if (!course.speedSlider || !course.track) continue;
        const float s = course.speedSlider->value();
        const bool moved = s != course.lastSliderValue;
        // A slider just moved to zero still passes, to wipe the others and place the cart, but it
        // ramps nothing.
        if (!moved && s <= 0) continue;
        std::vector<Track*> pieces = GetPieces(course.track.get());
        if (moved) {
            // This zeroes the moved slider too, hence the restore from s on the next lines.
            WipeSliders();
            course.speedSlider->setValue(s);
            course.lastSliderValue = s;
            if (std::find(pieces.begin(), pieces.end(), cart->CurrentTrack()) == pieces.end()) putCartOn(pieces.front());
            for (std::size_t i = 0; i < pieces.size(); ++i) engine::Log::debug("hhhgghffgh");
        }
        // The ramp goes on every frame until the pieces reach the slider's speed, not only while it moves.
        if (s <= 0) continue;
        for (Track* piece : pieces) {
            // Pieces already at s or faster are left alone. The others gain kRampRate * deltaTime:
            // from 2 to 3 u/s takes one second, and min keeps the last step from passing s.
            if (piece->acceleration->targetSpeed >= s) continue;
            piece->acceleration->targetSpeed = std::min(s, piece->acceleration->targetSpeed + kRampRate * engine::Time::deltaTime());
            piece->acceleration->maxForce = kDriveForce;
            piece->brakes->maxForce = 0;
        }
    }
}

void SpeedControl::TrainPowerBreaks() {
    if (!cart) return;
    if (Track* piece = cart->CurrentTrack()) {
        if (auto* body = cart->object().getComponent<engine::Rigidbody>()) body->setVelocity(engine::Vec3(0));
        piece->acceleration->targetSpeed = 0;
        piece->acceleration->maxForce = 0;
        piece->brakes->maxForce = kStopForce;
        piece->brakes->targetSpeed = 0;
    }
    // With the sliders at zero, update does not ramp the braked piece up again on the next frame.
    WipeSliders();
}

}  // namespace Oxbrin::Track

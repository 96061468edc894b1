#pragma once
// Oxbrin::Track::LiftControl — a lift between two levels. The lifted piece rides on the lift's own cart (it is
// a child of the lifter cart's object, so carts on it ride a moving piece); the lifter cart climbs or drops on
// a vertical chain of pieces, driven through their blocks. For as long as the lift exists it goes round:
//
//   travel to bottom -> wait for cart -> travel to top -> wait for cart to leave -> travel to bottom
//
// At the bottom the lifted piece is linked after the feed-in piece and a passenger is drawn on and stopped
// past the piece's middle; at the top it is linked before the feed-out piece and the passenger is sent off.
// While it travels the lifted piece is linked to nothing. Each phase writes a line to the log.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Oxbrin::Track {

class Track;
class TrackCart;

class LiftControl : public engine::Behaviour {
public:
    static constexpr float kAligned = 0.1f;     // u of height within which the pieces count as level
    static constexpr float kDriveForce = 1000;  // of the blocks the lift sets

    // --- scene ---
    engine::Ref<Track> feedInTrack;   // the lower entry piece
    engine::Ref<Track> feedOutTrack;  // the upper exit piece
    engine::Ref<Track> liftedTrack;   // the piece the lift carries
    engine::Ref<TrackCart> lifterCart;  // the lift's own cart, on its vertical chain
    float liftSpeed = 4.0f;             // u/s

    // --- state ---
    engine::Ref<TrackCart> passengerCart;  // the cart being lifted
    using State = engine::Routine (LiftControl::*)();
    State stateAction = nullptr;  // the routine of the next state

    // Drive and brake of a piece to `speed` u/s along it (negative: against it) with a strong force; 0 holds
    // carts on it.
    static void SetTrackSpeed(Track* track, float speed);
    // The same for every piece of the lifter cart's chain.
    void SetLiferSpeed(float speed);
    // Drives the lifter towards a height `deltaHeight` u away, slowing down over the last unit.
    void SetLifterToMove(float deltaHeight);

    void start() override;
    void onDestroy() override;

private:
    engine::Routine drive();
    engine::Routine travelToBottom();
    engine::Routine waitForCart();
    engine::Routine travelToTop();
    engine::Routine waitForCartToLeave();
    void beginTravel(float height);
    // Moves the lifter on towards `height`; true once the lifted piece has reached it (and the lifter stops).
    bool travelled(float height);
    float liftedHeight() const;

    int enterToken_ = 0;  // the lifted piece's cart events this lift listens to (0: none)
    int leaveToken_ = 0;
};

}  // namespace Oxbrin::Track

#pragma once
// Oxbrin::Track::Station — a station piece (the Track on the same object) that catches a cart, brakes it to a
// stop, holds it for `waitTime` seconds of physics time and sends it off again:
//
//   waiting --a cart of cartsToStop is on the piece--> stopping --slow enough--> loading --waited--> starting
//   starting --the cart is on another piece--> waiting
//
// stopping and loading fall back to waiting when the cart leaves the piece or disappears; Send() ends them
// at once and starts the cart. A negative waitTime holds the cart until Send() is called. The braking,
// holding and pushing are the cart's own work (TrackCart) from the piece's blocks, which the station swaps:
// while waiting the brakes are `stoppingForce` itself, so editing it acts at once; while starting the drive
// is `startingForce`. Each phase raises its event, for code (handlers get the cart) and for the scene (its
// bound operations are called).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/track/Track.h"
#include "game/track/TrackTypes.h"

namespace Oxbrin::Track {

class TrackCart;

// A station event: raised with the cart it concerns.
struct StationEvent {
    CartEvent handlers;                       // code: each gets the cart
    std::vector<engine::EventBinding> calls;  // scene: operations called, with their own argument

    void raise(TrackCart& cart) const;
};

class Station : public engine::Behaviour {
public:
    using SpeedAndForce = Track::SpeedAndForce;

    // --- scene ---
    float waitTime = 5.0f;  // s of physics time a stopped cart is held; negative: until Send()
    std::vector<engine::Ref<TrackCart>> cartsToStop;
    std::shared_ptr<SpeedAndForce> startingForce = block(SpeedAndForce::ActDirection::Forward, 10, 5);
    std::shared_ptr<SpeedAndForce> stoppingForce = block(SpeedAndForce::ActDirection::Both, 0, 10);
    float speedTolerance = 0.01f;  // u/s above the stopping target that still counts as stopped
    StationEvent onCartArriving;   // a cart was caught on the piece
    StationEvent onCartArrived;    // it has stopped
    StationEvent onCartLeaving;    // it is being sent off
    StationEvent onCartLeft;       // it is on another piece (or gone)

    // --- state ---
    engine::Ref<Track> track;            // the piece on this object, taken at start-up
    engine::Ref<TrackCart> currentCart;  // the cart being served
    float waitStartTime = 0;             // s, physics clock; +inf while holding until Send()
    bool holdCart = false;

    // Ends the stop: raises onCartLeaving and drives the cart off.
    void Send();
    // True while the current cart is on the piece; otherwise forgets it, raises onCartLeft and says false.
    bool VerifyCart();

    void start() override;

private:
    static std::shared_ptr<SpeedAndForce> block(SpeedAndForce::ActDirection direction, float target, float force);
    engine::Routine waiting();
    engine::Routine stopping();
    engine::Routine loading();
    engine::Routine starting();
    TrackCart* cartOnThePiece() const;
};

}  // namespace Oxbrin::Track

#pragma once
// The carts of an AI train, frozen where they stand until the train is released. Shared by the two kinds of
// AI-train start (AITrainStartPoint, GeneralAITrainStart).
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Object;
class Rigidbody;
}  // namespace engine
namespace Oxbrin::Track {
class Track;
class TrackCart;
}

namespace AITrainCars {

using Carts = std::vector<engine::Ref<Oxbrin::Track::TrackCart>>;
using Bodies = std::vector<engine::Ref<engine::Rigidbody>>;

// AI trains act on journeys 1..16 only.
bool actsOn(int journey);
// Appends every body under `train` (guides excepted) to `bodies` and makes it kinematic, and every cart to
// `carts` and disables it: the train stands still and does not follow its track.
void freeze(engine::Object* train, Carts& carts, Bodies& bodies);
// Body i moves again and cart i follows its track again, freezing itself once it is slow 10 s from now
// (TrackCart::MyInvoke); the walk ends with the shorter list.
void release(const Carts& carts, const Bodies& bodies);
// The AI train's start piece drives it on towards `speed` u/s with force 10 and no brakes.
void drive(Oxbrin::Track::Track* startPiece, float speed);

}  // namespace AITrainCars

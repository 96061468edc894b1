#include "game/track/TrackRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/track/CartPositionLog.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackSourceMeshes.h"

namespace Oxbrin::Track {

void registerTrackTypes(engine::TypeRegistry& r) {
    r.enumeration<TrackCurve::CurveType>("Oxbrin.Track.TrackCurve.CurveType", {{"Hermite", 2}, {"HermiteV2", 3}});
    r.enumeration<Track::EndOfLineBehavior>("Oxbrin.Track.Track.EndOfLineBehavior",
                                            {{"FallOffTrack", 0}, {"ContinueStraight", 1}, {"EndStop", 2}});
    r.enumeration<Track::SpeedAndForce::ActDirection>("Oxbrin.Track.Track.SpeedAndForce.ActDirection",
                                                      {{"Both", 0}, {"Forward", 1}, {"Backward", 2}});

    r.record<SimpleTransform>("Oxbrin.Track.SimpleTransform")
        .field("position", &SimpleTransform::position)
        .field("rotation", &SimpleTransform::rotation);
    r.record<Track::SpeedAndForce>("Oxbrin.Track.Track.SpeedAndForce")
        .field("targetSpeed", &Track::SpeedAndForce::targetSpeed)
        .field("maxForce", &Track::SpeedAndForce::maxForce)
        .field("direction", &Track::SpeedAndForce::direction);

    r.type<Track>("Oxbrin.Track.Track")
        .field("endTransform", &Track::endTransform)
        .field("curveType", &Track::curveType)
        .field("curveStartStrength", &Track::curveStartStrength)
        .field("curveEndStrength", &Track::curveEndStrength)
        .field("_prevTrack", &Track::_prevTrack)
        .field("_nextTrack", &Track::_nextTrack)
        .field("outOfTrack", &Track::outOfTrack)
        .field("acceleration", &Track::acceleration)
        .field("brakes", &Track::brakes)
        .field("railMesh", &Track::railMesh)
        .field("tieMesh", &Track::tieMesh)
        .field("tieInterval", &Track::tieInterval)
        .field("resolution", &Track::resolution)
        .field("forceEndCaps", &Track::forceEndCaps)
        .field("ignoredColliders", &Track::ignoredColliders)
        .op("UpdatePath", &Track::UpdatePath)
        .op("ResetMeshGenerator", &Track::ResetMeshGenerator);

    r.type<TrackCart>("Oxbrin.Track.TrackCart")
        .field("_currentTrack", &TrackCart::_currentTrack)
        .field("clearingDistance", &TrackCart::clearingDistance)
        .field("prorateForces", &TrackCart::prorateForces)
        .field("cartReversed", &TrackCart::cartReversed)
        .op("RemoveFromTrack", &TrackCart::RemoveFromTrack)
        .op("MyInvoke", &TrackCart::MyInvoke)
        .op("OrlixCode1", &TrackCart::OrlixCode1);

    r.type<TrackSourceMeshes>("Oxbrin.Track.TrackSourceMeshes")
        .field("gauge", &TrackSourceMeshes::gauge)
        .field("color", &TrackSourceMeshes::color);

    r.type<CartPositionLog>("Oxbrin.Track.CartPositionLog")
        .field("cart", &CartPositionLog::cart)
        .field("interval", &CartPositionLog::interval)
        .op("LogPosition", &CartPositionLog::LogPosition);
}

}  // namespace Oxbrin::Track

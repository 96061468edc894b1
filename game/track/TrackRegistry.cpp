/*
 * Binds the track system's C++ classes, structs and enums to text names, pairing field and method
 * strings with pointers to members. registerTrackTypes is the entry point: it registers shared
 * enums and records first, then the main track types, and calls two local helpers for switches and
 * yard behaviours. The compiler checks the member pointers but not the strings, so renaming a
 * member leaves its text name as it was, and changing a string breaks scene data that uses it.
 */
#include "game/track/TrackRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/track/CartFreezer.h"
#include "game/track/CartPositionLog.h"
#include "game/track/CharacterRidesCart.h"
#include "game/track/DefinedSwitchTrack.h"
#include "game/track/LiftControl.h"
#include "game/track/PhaseLog.h"
#include "game/track/ReverseForce.h"
#include "game/track/SpeedControl.h"
#include "game/track/Station.h"
#include "game/track/TouchSwitch.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackCartSound.h"
#include "game/track/TrackSourceMeshes.h"
#include "game/track/TrackSwitcher.h"
#include "game/track/TrainSwitch.h"
#include "game/track/TrainSwitchBoundary.h"
#include "game/track/TriggerTrackSwitch.h"
#include "game/track/WheelSpin.h"

namespace Oxbrin::Track {

namespace {

// The switches: the player's turning control and its approaches and zones, and the swinging pieces.
void registerSwitchTypes(engine::TypeRegistry& r) {
    // The three track references change during play, so values set by a scene are just a starting
    // point. The turn operations have no effect until _buttonOn is true, nor while _switcherOn is
    // false. Those flags are static, shared by all switches, and are not bound here.
    r.type<TrainSwitch>("Oxbrin.Track.TrainSwitch")
        .field("_track", &TrainSwitch::_track)
        .field("_rightTrack", &TrainSwitch::_rightTrack)
        .field("_leftTrack", &TrainSwitch::_leftTrack)
        .field("_MyTurningSlider", &TrainSwitch::_MyTurningSlider)
        .op("TrainRightSwitch", &TrainSwitch::TrainRightSwitch)
        .op("TrainLefttSwitch", &TrainSwitch::TrainLefttSwitch)
        .op("DefaultPosition", &TrainSwitch::DefaultPosition);

    using D = DefinedSwitchTrack;
    r.type<D>("Oxbrin.Track.DefinedSwitchTrack")
        .field("_currentTrack", &D::_currentTrack)
        .field("_leftTrack", &D::_leftTrack)
        .field("_rightTrack", &D::_rightTrack)
        .field("_TrainSwitch", &D::_TrainSwitch)
        .field("_leftImage", &D::_leftImage)
        .field("_rightImage", &D::_rightImage)
        .field("_turnSide", &D::_turnSide)
        .field("_vecRightImage", &D::_vecRightImage)
        .field("_vecLeftImage", &D::_vecLeftImage)
        .field("_SignalBaseImage", &D::_SignalBaseImage)
        .field("_trackChangeMsg", &D::_trackChangeMsg)
        .op("HideTurnImages", &D::HideTurnImages)
        .op("LeftImageReposition", &D::LeftImageReposition)
        .op("RightImageReposition", &D::RightImageReposition);

    // onTriggerEnter schedules HideTurnImages by this same string, so the two spellings have to
    // change together. start() overwrites the three references with the result of findTurnArrows,
    // so values given by a scene do not survive it.
    r.type<TrainSwitchBoundary>("Oxbrin.Track.TrainSwitchBoundary")
        .field("_leftImage", &TrainSwitchBoundary::_leftImage)
        .field("_rightImage", &TrainSwitchBoundary::_rightImage)
        .field("_trackChangeMsg", &TrainSwitchBoundary::_trackChangeMsg)
        .op("HideTurnImages", &TrainSwitchBoundary::HideTurnImages);

    // The numbers repeat the C++ enum's values by hand, so both lists have to change together. Of
    // the switcher's state only desiredPosition is bound: setting it begins no swing, because
    // fixedUpdate waits for the switching flag, but the next Switch counts on from it. With three
    // targets and desiredPosition 2, that gives (2 + 1) % 3 = 0. Switch is overloaded, so a cast
    // picks the overload for each name.
    r.enumeration<TrackSwitcher::SwitchSide>("Oxbrin.Track.TrackSwitcher.SwitchSide",
                                             {{"SwitchStart", 0}, {"SwitchEnd", 1}});
    // Bound operations go by name alone: "Switch" swings to the next target, "SwitchTo" to the one given.
    r.type<TrackSwitcher>("Oxbrin.Track.TrackSwitcher")
        .field("positions", &TrackSwitcher::positions)
        .field("switchSpeed", &TrackSwitcher::switchSpeed)
        .field("switchSide", &TrackSwitcher::switchSide)
        .field("desiredPosition", &TrackSwitcher::desiredPosition)
        .op("Switch", static_cast<void (TrackSwitcher::*)()>(&TrackSwitcher::Switch))
        .op("SwitchTo", static_cast<void (TrackSwitcher::*)(int)>(&TrackSwitcher::Switch));
    r.type<TouchSwitch>("Oxbrin.Track.TouchSwitch").field("switcher", &TouchSwitch::switcher);
    // All four references have to be set: update() returns early while any of them is null, so a
    // missing one leaves the relink waiting with no message.
    r.type<TriggerTrackSwitch>("Oxbrin.Track.TriggerTrackSwitch")
        .field("triggerCart", &TriggerTrackSwitch::triggerCart)
        .field("triggerTrack", &TriggerTrackSwitch::triggerTrack)
        .field("switched", &TriggerTrackSwitch::switched)
        .field("switchedTo", &TriggerTrackSwitch::switchedTo);
}

// The small behaviours that catch, drive, hold and lift carts.
void registerYardTypes(engine::TypeRegistry& r) {
    r.record<StationEvent>("Oxbrin.Track.StationEvent").field("calls", &StationEvent::calls);
    r.type<Station>("Oxbrin.Track.Station")
        .field("waitTime", &Station::waitTime)
        .field("cartsToStop", &Station::cartsToStop)
        .field("startingForce", &Station::startingForce)
        .field("stoppingForce", &Station::stoppingForce)
        .field("speedTolerance", &Station::speedTolerance)
        .field("onCartArriving", &Station::onCartArriving)
        .field("onCartArrived", &Station::onCartArrived)
        .field("onCartLeaving", &Station::onCartLeaving)
        .field("onCartLeft", &Station::onCartLeft)
        .op("Send", &Station::Send);

    r.record<SpeedControl::Course>("Oxbrin.Track.SpeedControl.Course")
        .field("speedSlider", &SpeedControl::Course::speedSlider)
        .field("lastSliderValue", &SpeedControl::Course::lastSliderValue)
        .field("track", &SpeedControl::Course::track);
    r.type<SpeedControl>("Oxbrin.Track.SpeedControl")
        .field("courses", &SpeedControl::courses)
        .op("WipeSliders", &SpeedControl::WipeSliders)
        .op("TrainPowerBreaks", &SpeedControl::TrainPowerBreaks);

    r.type<CartFreezer>("Oxbrin.Track.CartFreezer")
        .field("cartsToFreeze", &CartFreezer::cartsToFreeze)
        .field("unlockCar", &CartFreezer::unlockCar)
        .field("unlockPoint", &CartFreezer::unlockPoint);
    r.type<ReverseForce>("Oxbrin.Track.ReverseForce")
        .field("thingToReverse", &ReverseForce::thingToReverse)
        .field("triggerDistance", &ReverseForce::triggerDistance)
        .field("force", &ReverseForce::force);
    r.type<LiftControl>("Oxbrin.Track.LiftControl")
        .field("feedInTrack", &LiftControl::feedInTrack)
        .field("feedOutTrack", &LiftControl::feedOutTrack)
        .field("liftedTrack", &LiftControl::liftedTrack)
        .field("lifterCart", &LiftControl::lifterCart)
        .field("liftSpeed", &LiftControl::liftSpeed);
    r.type<PhaseLog>("Oxbrin.Track.PhaseLog").field("prefix", &PhaseLog::prefix).op("Log", &PhaseLog::Log);
}

}  // namespace

// Has to run before a scene that uses these names is loaded, since it fills the registry in which
// they are found.
void registerTrackTypes(engine::TypeRegistry& r) {
    // Numbering starts at 2, so a value is not its place in the list: 2 is Hermite and 3 is
    // HermiteV2, while 0 and 1 have no name here.
    r.enumeration<TrackCurve::CurveType>("Oxbrin.Track.TrackCurve.CurveType", {{"Hermite", 2}, {"HermiteV2", 3}});
    r.enumeration<Track::EndOfLineBehavior>("Oxbrin.Track.Track.EndOfLineBehavior",
                                            {{"FallOffTrack", 0}, {"ContinueStraight", 1}, {"EndStop", 2}});
    // TrainSwitchBoundary reads this direction to tell which way the train runs. Both matches
    // neither sense there, so a piece whose acceleration block says Both makes the zone neither
    // lock nor unlock the turning control.
    r.enumeration<Track::SpeedAndForce::ActDirection>("Oxbrin.Track.Track.SpeedAndForce.ActDirection",
                                                      {{"Both", 0}, {"Forward", 1}, {"Backward", 2}});

    // Plain data goes in through record and behaviours through type; none of the records
    // registered here has an operation bound.
    r.record<SimpleTransform>("Oxbrin.Track.SimpleTransform")
        .field("position", &SimpleTransform::position)
        .field("rotation", &SimpleTransform::rotation);
    r.record<Track::SpeedAndForce>("Oxbrin.Track.Track.SpeedAndForce")
        .field("targetSpeed", &Track::SpeedAndForce::targetSpeed)
        .field("maxForce", &Track::SpeedAndForce::maxForce)
        .field("direction", &Track::SpeedAndForce::direction);

    // acceleration may be absent: TrainSwitchBoundary tests it before reading its direction, and
    // without it takes the train to run in neither sense. railMesh and tieMesh may stay empty on
    // pieces below a TrackSourceMeshes, which fills them at wake-up. The links are only a starting
    // state, as switches relink pieces during play.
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

    // Both values are read in awake() to build the shared rail mesh and material, so a scene has
    // to set them before wake-up; a later change to either field alters nothing already built.
    r.type<TrackSourceMeshes>("Oxbrin.Track.TrackSourceMeshes")
        .field("gauge", &TrackSourceMeshes::gauge)
        .field("color", &TrackSourceMeshes::color);

    r.type<CartPositionLog>("Oxbrin.Track.CartPositionLog")
        .field("cart", &CartPositionLog::cart)
        .field("interval", &CartPositionLog::interval)
        .op("LogPosition", &CartPositionLog::LogPosition);

    // A switch or yard type added to its helper is picked up through these calls. A further helper
    // would need its own call here, since helpers in the unnamed namespace cannot be reached from
    // other files.
    registerSwitchTypes(r);
    registerYardTypes(r);

    r.record<CartSoundClipInfo>("Oxbrin.Track.CartSoundClipInfo")
        .field("clip", &CartSoundClipInfo::clip)
        .field("referenceSpeedPercent", &CartSoundClipInfo::referenceSpeedPercent)
        .field("speedScale", &CartSoundClipInfo::speedScale)
        .field("volumeVsSpeed", &CartSoundClipInfo::volumeVsSpeed);
    r.type<TrackCartSound>("Oxbrin.Track.TrackCartSound")
        .field("maxSpeed", &TrackCartSound::maxSpeed)
        .field("rotationAmplification", &TrackCartSound::rotationAmplification)
        .field("accelerationAmplification", &TrackCartSound::accelerationAmplification)
        .field("clips", &TrackCartSound::clips);
    r.type<WheelSpin>("Oxbrin.Track.WheelSpin").field("wheelRadius", &WheelSpin::wheelRadius);
    // EnterCart and ExitCart are bound as operations in their own right, so they can be called by
    // name as well as from C++.
    r.type<CharacterRidesCart>("Oxbrin.Track.CharacterRidesCart")
        .field("character", &CharacterRidesCart::character)
        .field("enterDistance", &CharacterRidesCart::enterDistance)
        .field("headPosition", &CharacterRidesCart::headPosition)
        .field("exitOffset", &CharacterRidesCart::exitOffset)
        .field("enterCartButton", &CharacterRidesCart::enterCartButton)
        .field("exitCartButton", &CharacterRidesCart::exitCartButton)
        .field("moveForce", &CharacterRidesCart::moveForce)
        .field("moveSpeed", &CharacterRidesCart::moveSpeed)
        .field("lookSpeed", &CharacterRidesCart::lookSpeed)
        .op("EnterCart", &CharacterRidesCart::EnterCart)
        .op("ExitCart", &CharacterRidesCart::ExitCart);
}

}  // namespace Oxbrin::Track

/*
 * Describes the rule behaviours to the engine's type registry, binding string names to data
 * members and methods. registerRulesTypes is the entry point and hands one registry to four
 * helpers grouped by subject. An entry gives the type's name, then chains field for data members
 * and op for methods where it has any. The names are plain strings, so the compiler does not
 * notice when one drifts from its member. Statics such as the red-signal flags and the speed
 * limits are left out, since they belong to no single instance.
 */
#include "game/rules/RulesRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/SpeedController.h"
#include "game/level/LevelTimer.h"
#include "game/presentation/SoundManager.h"
#include "game/rules/AITrainStartPoint.h"
#include "game/rules/CameraWaypoints.h"
#include "game/rules/GeneralAITrainStart.h"
#include "game/rules/RedSignalPoint.h"
#include "game/rules/ResetPositionTraffic.h"
#include "game/rules/SignalGreen.h"
#include "game/rules/SpeedLimitDefined.h"
#include "game/rules/StationSignalLights.h"
#include "game/rules/TerrainManager.h"
#include "game/rules/TrafficVehicleBoundary.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"

namespace {

// The one-letter aliases are local to each function, which lets registerAITrains use G for a
// different class than the G here.
void registerCheckpoints(engine::TypeRegistry& r) {
    using S = SpeedLimitDefined;
    // The three fields listed are the references that start looks up again in each scene.
    r.type<S>("SpeedLimitDefined")
        .field("_speedLimitValue", &S::_speedLimitValue)
        .field("_levelTimerAndXp", &S::_levelTimerAndXp)
        .field("_mySpeedController", &S::_mySpeedController);

    using P = RedSignalPoint;
    r.type<P>("RedSignalPoint").field("_Signal", &P::_Signal).field("_redLight", &P::_redLight).field("_greenLight", &P::_greenLight);

    using G = SignalGreen;
    // The fields that start looks up come first, then twelve optional lamp references in two sets,
    // renderers and objects. Each lit lamp has a counterpart ending in Green or GreenGO, and
    // turnTracksideGreen swaps them pair by pair. SignalOFF is also the string onTriggerExit
    // passes to invoke, so a rename has to reach both places.
    r.type<G>("SignalGreen")
        .field("_Signal", &G::_Signal)
        .field("_redLight", &G::_redLight)
        .field("_greenLight", &G::_greenLight)
        .field("_stopTrainMsg", &G::_stopTrainMsg)
        .field("_levelTimerClass", &G::_levelTimerClass)
        .field("_redPhysical", &G::_redPhysical)
        .field("_yellowPhysical", &G::_yellowPhysical)
        .field("_redPhysical2", &G::_redPhysical2)
        .field("_redPhysical_Green", &G::_redPhysical_Green)
        .field("_yellowPhysical_Green", &G::_yellowPhysical_Green)
        .field("_redPhysical2_Green", &G::_redPhysical2_Green)
        .field("_redPhysicalGO", &G::_redPhysicalGO)
        .field("_yellowPhysicalGO", &G::_yellowPhysicalGO)
        .field("_redPhysical2GO", &G::_redPhysical2GO)
        .field("_redPhysical_GreenGO", &G::_redPhysical_GreenGO)
        .field("_yellowPhysical_GreenGO", &G::_yellowPhysical_GreenGO)
        .field("_redPhysical2_GreenGO", &G::_redPhysical2_GreenGO)
        .op("SignalOFF", &G::SignalOFF);

    using L = StationSignalLights;
    // The class itself never assigns _comingStationNo; its other fields here are filled by start
    // or by the trigger. MessageClose is also the string given to invoke.
    r.type<L>("StationSignalLights")
        .field("_UIMessagePopUp", &L::_UIMessagePopUp)
        .field("_vec", &L::_vec)
        .field("_stationApproachMsg", &L::_stationApproachMsg)
        .field("_msgText", &L::_msgText)
        .field("_comingStationNo", &L::_comingStationNo)
        .field("_soundManager", &L::_soundManager)
        .op("MessageClose", &L::MessageClose);
}

void registerAITrains(engine::TypeRegistry& r) {
    using A = AITrainStartPoint;
    // Scene settings such as _AITrainSpeed and _signalWaitTime sit in one list with values found
    // at run time, such as the arrow positions.
    r.type<A>("AITrainStartPoint")
        .field("aiTrainTrack", &A::aiTrainTrack)
        .field("_AITrainSpeed", &A::_AITrainSpeed)
        .field("_Signal", &A::_Signal)
        .field("_redLight", &A::_redLight)
        .field("_greenLight", &A::_greenLight)
        .field("_leftTurn", &A::_leftTurn)
        .field("_rightTurn", &A::_rightTurn)
        .field("_vecRightImage", &A::_vecRightImage)
        .field("_vecLeftImage", &A::_vecLeftImage)
        .field("_stopTrainMsg", &A::_stopTrainMsg)
        .field("_ownTrain", &A::_ownTrain)
        .field("_allCart", &A::_allCart)
        .field("_allRB", &A::_allRB)
        .field("_signalWaitTime", &A::_signalWaitTime)
        .field("signalRedPhy", &A::signalRedPhy)
        .field("signalGreenPhy", &A::signalGreenPhy)
        .op("AllResetValueActive1", &A::AllResetValueActive1)
        .op("SignalRed", &A::SignalRed)
        .op("LeftRightImageReposition", &A::LeftRightImageReposition);

    using G = GeneralAITrainStart;
    // _AITrainSpeed, _ownTrain, _allCart and _allRB repeat names used above but are bound to this
    // class's own members.
    r.type<G>("GeneralAITrainStart")
        .field("_generalTrainTrack", &G::_generalTrainTrack)
        .field("_AITrainSpeed", &G::_AITrainSpeed)
        .field("_ownTrain", &G::_ownTrain)
        .field("_allCart", &G::_allCart)
        .field("_allRB", &G::_allRB)
        .op("AllResetValueActive", &G::AllResetValueActive);
}

void registerTraffic(engine::TypeRegistry& r) {
    using R = ResetPositionTraffic;
    // start overwrites all three fields, so a value given to them earlier does not survive it.
    r.type<R>("ResetPositionTraffic")
        .field("vecPos", &R::vecPos)
        .field("rot", &R::rot)
        .field("currTrack", &R::currTrack)
        .op("ResetMyposition", &R::ResetMyposition);
    // Only the type name is registered for this one, with no fields or ops.
    r.type<TrafficVehicleBoundary>("TrafficVehicleBoundary");

    using C = CameraWaypoints;
    // The colours default to opaque yellow for the points and opaque cyan for the lines.
    r.type<C>("CameraWaypoints")
        .field("_wayPoints", &C::_wayPoints)
        .field("_pointColour", &C::_pointColour)
        .field("_lineColour", &C::_lineColour);
}

void registerScenery(engine::TypeRegistry& r) {
    using T = TerrainManager;
    // MainStation decides the terrain's state at start, while disable applies once the locomotive
    // enters.
    r.type<T>("TerrainManager").field("terrain", &T::terrain).field("disable", &T::disable).field("MainStation", &T::MainStation);
}

}  // namespace

void registerRulesTypes(engine::TypeRegistry& registry) {
    registerCheckpoints(registry);
    registerAITrains(registry);
    registerTraffic(registry);
    registerScenery(registry);
}

/*
 * Maps the string names of the crossing, traffic and notice types to their C++ classes, and the
 * names of their fields and of one operation to member pointers. The names are plain strings, so
 * renaming a member in code leaves its registered name as it was until the string is edited too.
 */
#include "game/presentation/RoadTrafficRegistry.h"

#include "engine/core/Serialization.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Text.h"
#include "game/level/LevelTimer.h"
#include "game/presentation/CarMover.h"
#include "game/presentation/CrossingBarrier.h"
#include "game/presentation/CrossingHoldLine.h"
#include "game/presentation/RewardNotice.h"
#include "game/presentation/RoadCrossingEntryPoint.h"
#include "game/presentation/RoadCrossingExitPoint.h"
#include "game/presentation/TrafficVehicle.h"
#include "game/presentation/stopCar.h"

void registerRoadTrafficTypes(engine::TypeRegistry& registry) {
    // No field is listed because the type's one data member is a static flag, shared by every zone
    // rather than held per object.
    registry.type<RoadCrossingEntryPoint>("RoadCrossingEntryPoint");
    // start() looks both references up again: it overwrites _levelTimerClass in any case, but
    // leaves _rewardNotice as it was when there is no "Reward Notice" object.
    registry.type<RoadCrossingExitPoint>("RoadCrossingExitPoint")
        .field("_levelTimerClass", &RoadCrossingExitPoint::_levelTimerClass)
        .field("_rewardNotice", &RoadCrossingExitPoint::_rewardNotice);
    registry.type<RewardNotice>("RewardNotice")
        .field("_text", &RewardNotice::_text)
        .field("_showSeconds", &RewardNotice::_showSeconds)
        .op("Show", &RewardNotice::Show);
    registry.type<CarMover>("CarMover").field("cars", &CarMover::cars);
    registry.type<stopCar>("stopCar");

    using V = TrafficVehicle;
    // inSector, isBreaking, reversing and isBreakFront are inputs that rearWheels() reads;
    // currentSpeed is an output, overwritten by update() each frame while the rear-left wheel is
    // set.
    registry.type<V>("TrafficVehicle")
        .field("myCar", &V::myCar)
        .field("wheelFL", &V::wheelFL)
        .field("wheelFR", &V::wheelFR)
        .field("wheelRL", &V::wheelRL)
        .field("wheelRR", &V::wheelRR)
        .field("rigidbody", &V::rigidbody)
        .field("maxTorque", &V::maxTorque)
        .field("topSpeed", &V::topSpeed)
        .field("decellarationSpeed", &V::decellarationSpeed)
        .field("inSector", &V::inSector)
        .field("isBreaking", &V::isBreaking)
        .field("reversing", &V::reversing)
        .field("isBreakFront", &V::isBreakFront)
        .field("currentSpeed", &V::currentSpeed);

    using B = CrossingBarrier;
    registry.type<B>("CrossingBarrier")
        .field("_arms", &B::_arms)
        .field("_lamps", &B::_lamps)
        .field("_raiseDegrees", &B::_raiseDegrees)
        .field("_swingSeconds", &B::_swingSeconds)
        .field("_flashSeconds", &B::_flashSeconds);
    registry.type<CrossingHoldLine>("CrossingHoldLine")
        .field("_barrier", &CrossingHoldLine::_barrier)
        .field("_ahead", &CrossingHoldLine::_ahead);
}

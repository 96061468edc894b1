/*
 * Puts moving vehicles on a described line: an oncoming train that waits on its track, the trigger
 * that releases it, and a trolley on a side line of its own. Each builder reads its settings from
 * the item's text values and throws a SourceError carrying the item's file and line when one is
 * unusable. The train and its trigger meet only through `c.named`: the train's builder stores the
 * train and its start piece under keys made from the `ai` value, and the trigger's builder looks
 * them up. An `aitrain` item must therefore be built before the `aitrainstart` that names it.
 */
#include "tools/scenegen/LineRules.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackSourceMeshes.h"
#include "tools/scenegen/MeshBuilder.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/PieceLayout.h"
#include "tools/scenegen/TrainBuilder.h"

namespace railcab::world {
namespace {

// An AI train's start piece drives it with force 10 on whichever car stands on it; light cars leave it near
// this speed and coast on (the line has no friction), so each car weighs what the drive needs.
constexpr float kOtherTrainSpeed = 20;      // u/s
constexpr float kOtherTrainCarMass = 1.25f;  // four cars on a 25 u piece reach about 20 u/s
// One locomotive and three coaches; index 0 is the locomotive throughout.
constexpr int kOtherTrainCars = 4;
constexpr float kTrafficSpeed = 6;  // u/s of a trolley
constexpr float kTrolleyLength = 4;  // u

// A missing key gives `fallback`, but a present one must be a number to its last character. For
// "12u" stod stops after 2 of 3 characters, so control leaves the try block and reaches the same
// throw as text that stod rejects.
double number(const ItemDef& item, const std::string& key, double fallback) {
    auto it = item.values.find(key);
    if (it == item.values.end()) return fallback;
    try {
        std::size_t used = 0;
        double v = std::stod(it->second, &used);
        if (used == it->second.size()) return v;
    } catch (const std::exception&) {
    }
    throw SourceError(item.where.file, item.where.line, key + " must be a number, not '" + it->second + "'");
}

// +1 when the journeys of the item's layout group run with rising chainage, -1 against it.
double groupDirection(const ItemContext& c) {
    // Groups are compared as text, so "2" matches group 2 and "02" does not. The first journey of
    // the group decides the direction for all of it.
    const std::string& group = itemValue(c.item, "group");
    for (const JourneyDef& j : c.geometry.line().journeys)
        if (std::to_string(j.group) == group) return j.reverse ? -1 : 1;
    throw SourceError(c.item.where.file, c.item.where.line, "no journey of layout group " + group);
}

// The half turn is multiplied on the right, so it is about the pose's own up axis: a reversed car
// still lies along the grade, with its nose pointing down the chainage.
glm::quat facingAlong(const TrackPose& pose, double direction) {
    glm::quat r(pose.rotation);
    return direction > 0 ? r : r * glm::angleAxis(float(M_PI), glm::vec3(0, 1, 0));
}

// `pieces` has the order of `plans`, so the index found in the plans is valid for both. An unbuilt
// track name makes `at` throw.
Oxbrin::Track::Track* pieceOf(const ItemContext& c, double s) {
    const BuiltTrack& t = c.built->tracks.at(c.track.name);
    return t.pieces[pieceAt(t.plans, s)];
}

// The start piece pushes the way the train runs (as the cab sets a reverse journey's pieces for its reversed
// carts); its force and target are set when the train is released.
void driveFrom(Oxbrin::Track::Track& piece, double direction, engine::Object*& named) {
    using Drive = Oxbrin::Track::Track::SpeedAndForce;
    // Only the direction is chosen here. `named` is a reference to the caller's map entry, so
    // assigning it publishes the piece for the start item.
    piece.acceleration = std::make_shared<Drive>();
    piece.acceleration->direction = direction > 0 ? Drive::ActDirection::Forward : Drive::ActDirection::Backward;
    named = &piece.object();
}

TrainLook otherTrainLook(bool locomotive) {
    TrainLook look;
    look.kind = locomotive ? "electric" : "passenger";
    look.body = locomotive ? glm::vec4(0.62f, 0.12f, 0.1f, 1) : glm::vec4(0.78f, 0.74f, 0.62f, 1);
    // The coaches' stripe repeats the locomotive's body red, so the two meshes read as one train.
    look.stripe = locomotive ? palette::kSignWhite : glm::vec4(0.62f, 0.12f, 0.1f, 1);
    return look;
}

}  // namespace

void otherTrainItem(ItemContext& c) {
    const std::string& ai = itemValue(c.item, "ai");
    // With a group that runs up the chainage this is -1, so the train faces and runs towards
    // falling chainage.
    const double direction = -groupDirection(c);  // the other way
    engine::Object* train = place(c.scene, c.parent, ai + " Train");
    c.named[ai + " Train"] = train;
    auto material = c.sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    // Neither look depends on the item, so one locomotive mesh and one coach mesh serve all the
    // cars.
    auto locoMesh = c.sink.mesh(c.assetPrefix + "/items/other locomotive.glb", locomotiveBody(otherTrainLook(true)));
    auto coachMesh = c.sink.mesh(c.assetPrefix + "/items/other coach.glb", coachBody(otherTrainLook(false)));
    std::vector<engine::Object*> cars;
    double front = c.item.at;  // chainage of the lead car's front
    for (int i = 0; i < kOtherTrainCars; ++i) {
        const float len = i == 0 ? kLocomotiveLength : kCoachLength;
        // Cars are laid from the front backwards. With direction -1, a front at 1000, a 20 u car
        // and a 1 u gap, say, the centre is at 1010 and the next car's front at 1021, which is
        // behind because the train runs down the chainage.
        const double centre = front - direction * len / 2;
        front -= direction * (len + kCouplingGap);
        const TrackPose pose = c.geometry.trackPose(c.track, centre);
        const std::string carName = ai + " Car " + std::to_string(i + 1);
        engine::Object* car = place(c.scene, train, carName, glm::vec3(pose.position), facingAlong(pose, direction),
                                    "general_ai_train");
        auto* cart = car->addComponent<Oxbrin::Track::TrackCart>();
        cart->_currentTrack = pieceOf(c, centre);
        // The car object is already turned round by facingAlong; the cart has to be told as well
        // that it runs against its track.
        cart->cartReversed = direction < 0;
        car->addComponent<engine::Rigidbody>()->setMass(kOtherTrainCarMass);
        auto* box = car->addComponent<engine::BoxCollider>();
        box->setSize({3, 3.6f, len});
        box->setCenter({0, 2.4f, 0});
        addMesh(*place(c.scene, car, carName + " Body"), i == 0 ? locoMesh : coachMesh, material);
        engine::Object* crash = place(c.scene, car, carName + " Crash Volume");
        // The volume reaches 0.3 u past the solid box at each end and 0.2 u at each side, so it is
        // entered before the box is touched. As a child of the car it moves along with it.
        addTrigger(*crash, {3.4f, 4, len + 0.6f}, {0, 2.4f, 0});
        addRegistered(*crash, "LevelFail");
        cars.push_back(car);
        // Only the piece under the lead car's centre becomes the start piece.
        if (i == 0) driveFrom(*cart->_currentTrack, direction, c.named[ai + " Start Piece"]);
    }
    // A second pass, because each joint needs the body of the car behind it. The last car gets no
    // joint.
    for (size_t i = 0; i + 1 < cars.size(); ++i) {
        const float len = i == 0 ? kLocomotiveLength : kCoachLength;
        auto* joint = cars[i]->addComponent<engine::ConfigurableJoint>();
        // Half the car's length plus half the gap behind its centre puts the anchor in the middle
        // of the gap.
        joint->anchor = {0, 0.9f, -(len + kCouplingGap) / 2};
        joint->xMotion = joint->yMotion = joint->zMotion = engine::JointMotion::Locked;
        joint->setConnectedBody(cars[i + 1]->getComponent<engine::Rigidbody>());
    }
}

void otherTrainStartItem(ItemContext& c) {
    const std::string& ai = itemValue(c.item, "ai");
    // Without this check a misspelt `ai` would leave the trigger pointing at names nobody stored.
    if (!c.named.count(ai + " Train") || !c.named.count(ai + " Start Piece"))
        throw SourceError(c.item.where.file, c.item.where.line, "no aitrain with ai=" + ai + " on this line");
    engine::Object* o = place(c.scene, c.parent, c.name, glm::vec3(c.pose.position), facingAlong(c.pose, c.facing));
    addTrigger(*o, {8, 6, 4}, {0, 3, 0});
    // The first two values are keys of `c.named`, so they must be spelled exactly as
    // otherTrainItem stores them.
    addRegistered(*o, "GeneralAITrainStart",
                  {{"_generalTrainTrack", ai + " Start Piece"},
                   {"_ownTrain", ai + " Train"},
                   {"_AITrainSpeed", number(c.item, "speed", kOtherTrainSpeed)}},
                  c.named);
}

void trafficItem(ItemContext& c) {
    const double length = number(c.item, "length", 300);
    const double side = number(c.item, "offset", -40);  // u right of the track (negative: left)
    const float speed = float(number(c.item, "speed", kTrafficSpeed));
    // The trolley starts at 10 u and the boundary stands 20 u before the end. At 50 u that is 30
    // u, which still leaves a run between them.
    if (length < 50) throw SourceError(c.item.where.file, c.item.where.line, "a traffic line is at least 50 u long");
    // A straight side line along the track's heading at the item, `side` u off it, on level ground.
    glm::quat heading = glm::angleAxis(float(glm::radians(c.pose.heading)), glm::vec3(0, 1, 0));
    // Only the horizontal heading is used, so the side line stays level where the track climbs. A
    // negative `side` goes left.
    glm::vec3 right = heading * glm::vec3(1, 0, 0);
    glm::vec3 start = glm::vec3(c.pose.position) + right * float(side);
    engine::Object* root = place(c.scene, c.parent, c.name, start, heading);
    // The side line has a root of its own apart from the built line, so it needs its own source of
    // rail meshes.
    root->addComponent<Oxbrin::Track::TrackSourceMeshes>();
    engine::Object* pieceObject = place(c.scene, root, c.name + " Piece");
    pieceObject->addComponent<engine::MeshFilter>();
    auto* piece = pieceObject->addComponent<Oxbrin::Track::Track>();
    piece->endTransform = {glm::vec3(0, 0, float(length)), glm::quat(1, 0, 0, 0)};
    piece->curveStartStrength = piece->curveEndStrength = 1;
    piece->outOfTrack = Oxbrin::Track::Track::EndOfLineBehavior::EndStop;
    piece->acceleration = std::make_shared<Oxbrin::Track::Track::SpeedAndForce>();
    // Unlike the train's start piece, this one gets its speed and force at build time, so no start
    // item is involved.
    piece->acceleration->targetSpeed = speed;
    piece->acceleration->maxForce = 10;
    piece->acceleration->direction = Oxbrin::Track::Track::SpeedAndForce::ActDirection::Forward;
    // Has to come after `endTransform` is set, since the step count is worked out from the piece's
    // bend.
    fitMeshResolution(*piece);

    engine::Object* trolley = place(c.scene, root, c.name + " Trolley", {0, 0, 10}, glm::quat(1, 0, 0, 0), "traffic");
    trolley->addComponent<Oxbrin::Track::TrackCart>()->_currentTrack = piece;
    trolley->addComponent<engine::Rigidbody>()->setMass(2);
    auto* box = trolley->addComponent<engine::BoxCollider>();
    box->setSize({2.2f, 1.6f, kTrolleyLength});
    box->setCenter({0, 1.2f, 0});
    addRegistered(*trolley, "ResetPositionTraffic");
    MeshBuilder m;
    m.box({{0, 0.5f, 0}}, {2.2f, 0.6f, kTrolleyLength}, palette::kSignalYellow);
    m.box({{0, 1.1f, -0.8f}}, {1.6f, 1.2f, 1.6f}, palette::kDark);
    addMesh(*place(c.scene, trolley, c.name + " Trolley Body"),
            c.sink.mesh(c.assetPrefix + "/items/trolley.glb", m.finish()),
            c.sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)));

    // Short of the end so that the trolley meets the boundary before the EndStop: at the default
    // 300 u the trigger is centred on 280.
    engine::Object* boundary = place(c.scene, root, c.name + " Boundary", {0, 0, float(length - 20)});
    addTrigger(*boundary, {6, 6, 4}, {0, 3, 0});
    addRegistered(*boundary, "TrafficVehicleBoundary");
}

}  // namespace railcab::world

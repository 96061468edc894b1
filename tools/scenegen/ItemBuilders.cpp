#include "tools/scenegen/ItemBuilders.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackSourceMeshes.h"
#include "tools/scenegen/CameraRig.h"
#include "tools/scenegen/LineBuilder.h"
#include "tools/scenegen/LineRules.h"
#include "tools/scenegen/RoadCrossing.h"
#include "tools/scenegen/TrainBuilder.h"
#include "tools/scenegen/Palette.h"

namespace railcab::world {
namespace {

glm::quat turned(const TrackPose& pose, double facing) {
    glm::quat r(pose.rotation);
    return facing > 0 ? r : r * glm::angleAxis(float(M_PI), glm::vec3(0, 1, 0));
}

glm::quat facingRotation(const ItemContext& c) { return turned(c.pose, c.facing); }

// The item's root on the track, turned to face its trains' direction of travel.
engine::Object* root(ItemContext& c, const std::string& tag = "Untagged") {
    return place(c.scene, c.parent, c.name, glm::vec3(c.pose.position), facingRotation(c), tag);
}

// A model object beside the root, `side` u to the right of the track as the trains see it.
engine::Object* model(ItemContext& c, engine::Object* parent, const std::string& name, float side,
                      MeshBuilder& mesh, const glm::vec4& colour = glm::vec4(1)) {
    engine::Object* o = place(c.scene, parent, name, glm::vec3(side, 0, 0));
    addMesh(*o, c.sink.mesh(c.assetPrefix + "/items/" + c.name + " " + name + ".glb", mesh.finish()),
            c.sink.material("materials/world/vertex-colour.material.json", colour));
    return o;
}

void sign(ItemContext& c) {
    const std::string& limit = itemValue(c.item, "limit");
    // The sign's object name is the limit it sets.
    engine::Object* o = place(c.scene, c.parent, limit, glm::vec3(c.pose.position), facingRotation(c));
    addTrigger(*o, {8, 6, 2}, {0, 3, 0});
    addRegistered(*o, "SpeedLimitDefined");
    MeshBuilder m;
    m.cylinder({{0, 0, 0.12f}}, 0.08f, 0.08f, 3.4f, 8, palette::kSteel);
    // A white disc in a red ring facing the oncoming driver (-Z), with the limit on it.
    glm::quat face = glm::angleAxis(-float(M_PI) / 2, glm::vec3(1, 0, 0));  // the discs' caps towards -Z
    m.cylinder({{0, 3.4f, 0.03f}, face}, 0.6f, 0.6f, 0.06f, 16, palette::kSignWhite);
    m.cylinder({{0, 3.4f, 0.03f}, face}, 0.7f, 0.7f, 0.04f, 16, palette::kSignalRed);
    m.text(limit, {0, 3.4f, -0.035f}, {1, 0, 0}, {0, 0, -1}, 0.32f, palette::kDark);
    // The post stands a little before the volume, clear of the overhead-line masts.
    model(c, o, "Post", -3.2f, m)->setLocalPosition({-3.2f, 0, -10});
}

// A lamp of the signal head: `lit` ones glow; a lamp whose renderer starts switched off waits for its turn.
engine::Object* lamp(ItemContext& c, engine::Object* head, const std::string& name, const glm::vec3& at,
                     const glm::vec4& colour, bool lit, bool shown) {
    MeshBuilder m;
    m.box({}, {0.3f, 0.3f, 0.1f}, glm::vec4(1));
    engine::Object* l = place(c.scene, head, name, at);
    std::string material = std::string("materials/world/lamp ") + (lit ? "lit " : "") +
                           std::to_string(int(colour.r * 255)) + "-" + std::to_string(int(colour.g * 255)) + ".material.json";
    addMesh(*l, c.sink.mesh(c.assetPrefix + "/items/signal lamp.glb", m.finish()),
            c.sink.material(material, lit ? colour : colour * 0.35f, engine::ShaderKind::Lit,
                            lit ? glm::vec4(glm::vec3(colour), 1) : glm::vec4(0)),
            false);
    l->getComponent<engine::MeshRenderer>()->setEnabled(shown);
    return l;
}

// The crossing train's drive (force 10 on each car) moves a car of this mass at 0.5 u/s² up to its speed: it is
// over 2 u/s 10 s after its release, when a slower one would freeze again, and it takes the line about 15 s
// after the release, when a driver who ran the red signal at full speed gets there, until 28 s.
constexpr float kCrossingCarMass = 20;
constexpr float kCrossingSpeed = 7;  // u/s

// A single long level piece across the line and a short train parked on it, clear of every track: the
// train that crosses in front of the player while the signal shows red.
void crossingTrain(ItemContext& c, const std::string& name) {
    const double length = 800;  // u of crossing line
    const LineDef& line = c.geometry.line();
    double own = c.geometry.offset(c.track, c.item.at), reach = 0;
    for (const TrackDef& t : line.tracks) reach = std::max(reach, std::abs(c.geometry.offset(t, c.item.at) - own));
    // The crossing line runs from the left of the trains' direction of travel to their right.
    glm::vec3 ahead = facingRotation(c) * glm::vec3(0, 0, 1);
    glm::vec3 level = glm::normalize(glm::vec3(ahead.z, 0, -ahead.x));
    glm::quat heading = glm::angleAxis(std::atan2(level.x, level.z), glm::vec3(0, 1, 0));
    glm::vec3 crossing(c.pose.position);
    engine::Object* lineRoot = place(c.scene, c.parent, name + " Line", crossing - level * float(length / 2), heading);
    lineRoot->addComponent<Oxbrin::Track::TrackSourceMeshes>();
    engine::Object* piece = place(c.scene, lineRoot, name + " Line Piece");
    piece->addComponent<engine::MeshFilter>();
    auto* track = piece->addComponent<Oxbrin::Track::Track>();
    track->endTransform = {glm::vec3(0, 0, float(length)), glm::quat(1, 0, 0, 0)};
    track->curveStartStrength = track->curveEndStrength = 1;
    track->outOfTrack = Oxbrin::Track::Track::EndOfLineBehavior::EndStop;
    fitMeshResolution(*track);
    c.named[name + " Line Piece"] = piece;

    TrainLook look;
    look.kind = "diesel";
    look.body = {0.35f, 0.38f, 0.42f, 1};
    look.stripe = palette::kSignalYellow;
    TrainLook wagons = look;
    wagons.kind = "freight";
    wagons.body = palette::kBrick;
    wagons.stripe = palette::kDark;
    engine::Object* train = place(c.scene, lineRoot, name + " Train");
    c.named[name + " Train"] = train;
    auto material = c.sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    auto locoMesh = c.sink.mesh(c.assetPrefix + "/items/crossing locomotive.glb", locomotiveBody(look));
    auto wagonMesh = c.sink.mesh(c.assetPrefix + "/items/crossing wagon.glb", coachBody(wagons));
    const int cars = 4;
    float front = float(length / 2 - reach - 40);
    std::vector<engine::Object*> carts;
    for (int i = 0; i < cars; ++i) {
        float len = i == 0 ? kLocomotiveLength : kCoachLength;
        front -= i == 0 ? 0 : kCouplingGap;
        float z = front - len / 2;
        front -= len;
        bool last = i + 1 == cars;
        std::string carName = name + " Car " + std::to_string(i + 1);
        engine::Object* cart = place(c.scene, train, carName, {0, 0, z}, glm::quat(1, 0, 0, 0),
                                     last ? "player_ai_lastcoach" : "ai_train");
        cart->addComponent<Oxbrin::Track::TrackCart>()->_currentTrack = track;
        cart->addComponent<engine::Rigidbody>()->setMass(kCrossingCarMass);
        auto* box = cart->addComponent<engine::BoxCollider>();
        box->setSize({3, 3.6f, len});
        box->setCenter({0, 2.4f, 0});
        engine::Object* body = place(c.scene, cart, carName + " Body");
        addMesh(*body, i == 0 ? locoMesh : wagonMesh, material);
        // The crash volume rides with its car, whose tag names the AI train.
        engine::Object* crash = place(c.scene, cart, carName + " Crash Volume");
        addTrigger(*crash, {3.4f, 4, len + 0.6f}, {0, 2.4f, 0});
        addRegistered(*crash, "LevelFail");
        carts.push_back(cart);
    }
    for (size_t i = 0; i + 1 < carts.size(); ++i) {
        float len = i == 0 ? kLocomotiveLength : kCoachLength;
        auto* joint = carts[i]->addComponent<engine::ConfigurableJoint>();
        joint->anchor = {0, 0.9f, -(len + kCouplingGap) / 2};
        joint->xMotion = joint->yMotion = joint->zMotion = engine::JointMotion::Locked;
        joint->setConnectedBody(carts[i + 1]->getComponent<engine::Rigidbody>());
    }
}

void signal(ItemContext& c) {
    engine::Object* o = root(c);
    std::string ai = c.item.values.count("ai") ? c.item.values.at("ai") : c.name;
    // The post stands clear of the crossing line, before it.
    engine::Object* post = place(c.scene, o, ai + " Signal Post", {-3.2f, 0, -24});
    MeshBuilder m;
    m.cylinder({}, 0.12f, 0.12f, 5, 8, palette::kSteel);
    m.box({{0, 4.2f, 0}}, {0.6f, 1.8f, 0.4f}, palette::kDark);
    addMesh(*post, c.sink.mesh(c.assetPrefix + "/items/signal post.glb", m.finish()),
            c.sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)));
    engine::Object* red = lamp(c, post, ai + " Red Lamp Lit", {0, 5.6f, -0.22f}, palette::kSignalRed, true, true);
    lamp(c, post, ai + " Yellow Lamp", {0, 5.1f, -0.22f}, palette::kSignalYellow, false, true);
    lamp(c, post, ai + " Green Lamp", {0, 4.6f, -0.22f}, palette::kSignalGreen, false, true);
    engine::Object* green = lamp(c, post, ai + " Green Lamp Lit", {0, 4.6f, -0.23f}, palette::kSignalGreen, true, false);
    c.named[ai + " Red Lamp Lit"] = red;
    c.named[ai + " Green Lamp Lit"] = green;
    // The volume reaches 20 u before the crossing point, so the player stops clear of the crossing train,
    // and the crossing train's last car leaves it as it clears the line.
    engine::Object* volume = place(c.scene, o, ai + " Signal Volume");
    addTrigger(*volume, {10, 6, 40}, {0, 3, 0});
    addRegistered(*volume, "SignalGreen", {{"_redPhysical", red->name()}, {"_redPhysical_Green", green->name()}}, c.named);
    engine::Object* approach = place(c.scene, o, ai + " Red Signal Point", {0, 0, -150});
    addTrigger(*approach, {8, 6, 4}, {0, 3, 0});
    addRegistered(*approach, "RedSignalPoint");
    if (c.item.values.count("ai")) crossingTrain(c, ai);
}

void aiStart(ItemContext& c) {
    engine::Object* o = root(c);
    addTrigger(*o, {8, 6, 4}, {0, 3, 0});
    const std::string& ai = itemValue(c.item, "ai");
    if (!c.named.count(ai + " Train"))
        throw SourceError(c.item.where.file, c.item.where.line, "no signal with ai=" + ai + " on this line");
    addRegistered(*o, "AITrainStartPoint",
                  {{"aiTrainTrack", ai + " Line Piece"}, {"_ownTrain", ai + " Train"}, {"_AITrainSpeed", kCrossingSpeed},
                   {"_signalWaitTime", 4}, {"signalRedPhy", ai + " Red Lamp Lit"}, {"signalGreenPhy", ai + " Green Lamp Lit"}},
                  c.named);
}

void block(ItemContext& c) { buildBlock(c.scene, c.parent, c.name, c.pose, c.facing, c.sink, c.assetPrefix); }

void terrain(ItemContext& c) {
    engine::Object* o = root(c);
    addTrigger(*o, {60, 10, 4}, {0, 5, 0});
    bool main = c.item.values.count("main") && c.item.values.at("main") == "yes";
    std::string section = "Terrain Section " + itemValue(c.item, "section");
    addRegistered(*o, "TerrainManager", {{"terrain", section}, {"disable", false}, {"MainStation", main}}, c.named);
}

// Bridges are drawn by the scenery; the item only marks them for the map and the cameras.
void bridge(ItemContext& c) { root(c); }

}  // namespace

engine::Object* buildBlock(engine::Scene& scene, engine::Object* parent, const std::string& name, const TrackPose& pose,
                           double facing, AssetSink& sink, const std::string& assetPrefix) {
    engine::Object* o = place(scene, parent, name, glm::vec3(pose.position), turned(pose, facing));
    MeshBuilder m;
    m.box({{0, 0, 0}}, {3.4f, 1.4f, 1.2f}, palette::kSignalRed);
    m.box({{-1.2f, 1.4f, 0}}, {0.4f, 0.5f, 0.5f}, palette::kSignWhite);
    m.box({{1.2f, 1.4f, 0}}, {0.4f, 0.5f, 0.5f}, palette::kSignWhite);
    engine::Object* buffer = place(scene, o, "Buffer");
    addMesh(*buffer, sink.mesh(assetPrefix + "/items/buffer stop.glb", m.finish()),
            sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)));
    // The buffer is solid, so a train is stopped by it even where no crash volume acts.
    auto* solid = buffer->addComponent<engine::BoxCollider>();
    solid->setSize({3.4f, 1.9f, 1.2f});
    solid->setCenter({0, 0.95f, 0});
    // The crash volume's parent is the block, as the crash rules expect.
    engine::Object* crash = place(scene, o, name + " Crash Volume", {}, glm::quat(1, 0, 0, 0), "start_fail_block");
    addTrigger(*crash, {4, 4, 2}, {0, 2, 0});
    addRegistered(*crash, "LevelFail");
    return o;
}

const std::string& itemValue(const ItemDef& item, const std::string& key) {
    auto it = item.values.find(key);
    if (it == item.values.end())
        throw SourceError(item.where.file, item.where.line, "item " + item.kind + " needs " + key + "=");
    return it->second;
}

int itemStage(const ItemDef& item) { return item.kind == "signal" || item.kind == "aitrain" ? 0 : 1; }

const ItemBuilder& itemBuilder(const ItemDef& item) {
    static const std::map<std::string, ItemBuilder> table = {
        {"sign", sign},         {"signal", signal},   {"aistart", aiStart},        {"block", block},
        {"crossing", buildRoadCrossing}, {"bridge", bridge},   {"bridgecam", bridgeCameraItem}, {"terrain", terrain},
        {"aitrain", otherTrainItem}, {"aitrainstart", otherTrainStartItem}, {"traffic", trafficItem},
    };
    auto it = table.find(item.kind);
    if (it == table.end())
        throw SourceError(item.where.file, item.where.line, "unknown item kind '" + item.kind + "'");
    return it->second;
}

}  // namespace railcab::world

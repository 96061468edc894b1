#include "tools/scenegen/RoadCrossing.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/CarMover.h"
#include "game/presentation/CrossingBarrier.h"
#include "game/presentation/CrossingHoldLine.h"
#include "game/presentation/PlayRoadCrossingBell.h"
#include "game/presentation/RewardNotice.h"
#include "game/presentation/RoadCrossingEntryPoint.h"
#include "game/presentation/RoadCrossingExitPoint.h"
#include "game/presentation/TrafficVehicle.h"
#include "game/presentation/stopCar.h"
#include "tools/scenegen/AcrossLine.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/JourneyPlan.h"
#include "tools/scenegen/Palette.h"

namespace railcab::world {
namespace {

// The crossing's own frame: the origin on the road between the outermost tracks, +Z along the line (rising
// chainage), +X along the road to the right. Lanes keep to the right: cars heading +X use z < 0.
constexpr float kRoadWidth = 8;        // u
constexpr float kRoadReach = 110;      // u of road beyond the outermost tracks on each side
constexpr float kDeckTop = 0.2f;       // u above the rails' base: the cars' wheels run on it
constexpr float kBarrierClearance = 5; // u from the outermost rails to a barrier
constexpr float kCarSpacing = 16;      // u between the cars of one side, nose to nose

using Frame = AcrossLine;

Frame crossingFrame(const ItemContext& c) { return acrossLine(c.geometry, c.item.at); }

float lineWidth(const Frame& f) { return f.width(6); }

std::shared_ptr<engine::Material> colourMaterial(AssetSink& sink) {
    return sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
}

void road(ItemContext& c, engine::Object* root, const Frame& f) {
    MeshBuilder m;
    const float from = f.inner - kRoadReach, to = f.outer + kRoadReach, length = to - from, middle = (from + to) / 2;
    // The deck, with an earth bank under it down to the fields.
    m.box({{middle, -2.4f, 0}}, {length, 2.4f, kRoadWidth + 4}, palette::kEmbankment);
    m.box({{middle, kDeckTop - 0.12f, 0}}, {length, 0.12f, kRoadWidth}, palette::kAsphalt);
    for (float side : {-1.0f, 1.0f})
        m.box({{middle, kDeckTop, side * (kRoadWidth / 2 - 0.3f)}}, {length, 0.01f, 0.15f}, palette::kSignWhite);
    // The centre line is dashed, and left off over the tracks.
    for (float x = from + 2; x + 3 < to; x += 6)
        if (x + 3 < f.inner - 1 || x > f.outer + 1) m.box({{x + 1.5f, kDeckTop, 0}}, {3, 0.01f, 0.15f}, palette::kSignWhite);
    engine::Object* o = place(c.scene, root, c.name + " Road");
    addMesh(*o, c.sink.mesh(c.assetPrefix + "/items/" + c.name + " road.glb", m.finish()), colourMaterial(c.sink), false);
    // What the cars' wheels stand on.
    auto* deck = o->addComponent<engine::BoxCollider>();
    deck->setSize({length, 0.5f, kRoadWidth});
    deck->setCenter({middle, kDeckTop - 0.25f, 0});
}

// A warning lamp of a post, facing the oncoming cars (the post's +Z): the dark glass always, and the lit lamp
// just before it that the barrier flashes.
engine::Object* warningLamp(ItemContext& c, engine::Object* post, const std::string& name, const glm::vec3& at) {
    MeshBuilder glass;
    glass.cylinder({{}, glm::angleAxis(float(M_PI) / 2, glm::vec3(1, 0, 0))}, 0.2f, 0.2f, 0.06f, 12, glm::vec4(1));
    auto mesh = c.sink.mesh(c.assetPrefix + "/items/crossing lamp.glb", glass.finish());
    engine::Object* dark = place(c.scene, post, name + " Glass", at);
    addMesh(*dark, mesh, c.sink.material("materials/world/crossing lamp.material.json", palette::kSignalRed * 0.3f), false);
    engine::Object* lit = place(c.scene, post, name + " Lit", at + glm::vec3(0, 0, 0.03f));
    addMesh(*lit, mesh,
            c.sink.material("materials/world/crossing lamp lit.material.json", palette::kSignalRed, engine::ShaderKind::Lit,
                            glm::vec4(1, 0.15f, 0.1f, 1)),
            false);
    lit->setActive(false);
    return lit;
}

// A half-barrier across the lane of the traffic that comes from `side` (-1: from -X), standing `kBarrierClearance`
// u outside the tracks, with a post of two flashing lamps. The post is turned so that its +X runs across the
// lane and its +Z looks at the oncoming cars.
void barrier(ItemContext& c, engine::Object* root, const Frame& f, float side, CrossingBarrier& control) {
    const float x = side < 0 ? f.inner - kBarrierClearance : f.outer + kBarrierClearance;
    // The traffic from -X keeps to z < 0: its post stands at that edge of the road.
    const float edge = side * (kRoadWidth / 2 + 0.6f);
    const std::string name = c.name + (side < 0 ? " West" : " East") + " Barrier";
    engine::Object* post = place(c.scene, root, name, {x, kDeckTop, edge},
                                 glm::angleAxis(side < 0 ? -float(M_PI) / 2 : float(M_PI) / 2, glm::vec3(0, 1, 0)));
    MeshBuilder m;
    m.cylinder({}, 0.1f, 0.1f, 3.4f, 8, palette::kSignWhite);
    m.box({{0, 0, 0}}, {0.5f, 1.0f, 0.5f}, palette::kDark);
    for (float tilt : {0.6f, -0.6f})
        m.box({{0, 2.95f, 0.12f}, glm::angleAxis(tilt, glm::vec3(0, 0, 1))}, {1.6f, 0.22f, 0.05f}, palette::kSignalRed);
    m.box({{0, 2.0f, 0.1f}}, {1.1f, 0.5f, 0.06f}, palette::kDark);
    addMesh(*post, c.sink.mesh(c.assetPrefix + "/items/crossing post.glb", m.finish()), colourMaterial(c.sink));
    control._lamps.push_back(warningLamp(c, post, name + " Lamp A", {-0.3f, 2.25f, 0.14f}));
    control._lamps.push_back(warningLamp(c, post, name + " Lamp B", {0.3f, 2.25f, 0.14f}));
    // The arm lies along the post's +X (across the lane) when down, and swings up about its Z.
    engine::Object* arm = place(c.scene, post, name + " Arm", {0, 0.9f, 0.35f});
    MeshBuilder a;
    const float length = kRoadWidth / 2 + 0.6f;
    for (int i = 0; i < 6; ++i)
        a.box({{length * (i + 0.5f) / 6, -0.08f, 0}}, {length / 6, 0.16f, 0.12f}, i % 2 ? palette::kSignWhite : palette::kSignalRed);
    addMesh(*arm, c.sink.mesh(c.assetPrefix + "/items/crossing arm.glb", a.finish()), colourMaterial(c.sink));
    control._arms.push_back(arm);
}

std::shared_ptr<engine::Mesh> carMesh(ItemContext& c, int look) {
    static const glm::vec4 bodies[] = {{0.75f, 0.12f, 0.1f, 1}, {0.15f, 0.3f, 0.65f, 1}, {0.92f, 0.92f, 0.9f, 1},
                                       {0.2f, 0.45f, 0.25f, 1}};
    const glm::vec4 body = bodies[look % 4];
    MeshBuilder m;
    m.box({{0, 0.3f, 0}}, {1.8f, 0.7f, 4.2f}, body);
    m.box({{0, 1.0f, -0.2f}}, {1.6f, 0.6f, 2.2f}, body * 0.9f);
    m.box({{0, 1.05f, -0.2f}}, {1.62f, 0.45f, 2.0f}, glm::vec4(0.15f, 0.2f, 0.25f, 1));  // the windows
    for (float x : {-0.6f, 0.6f}) {
        m.box({{x, 0.6f, 2.1f}}, {0.35f, 0.15f, 0.02f}, palette::kSignWhite);   // head lamps
        m.box({{x, 0.6f, -2.1f}}, {0.35f, 0.15f, 0.02f}, palette::kSignalRed); // tail lamps
    }
    // The wheels stand where the wheel colliders hold them at rest; each cylinder runs towards -X from its place.
    for (float x : {-0.87f, 1.12f})
        for (float z : {-1.4f, 1.4f})
            m.cylinder({{x, 0.08f, z}, glm::angleAxis(float(M_PI) / 2, glm::vec3(0, 0, 1))}, 0.35f, 0.35f, 0.25f, 10,
                       palette::kDark);
    return c.sink.mesh(c.assetPrefix + "/items/road car " + std::to_string(look % 4) + ".glb", m.finish());
}

// A car on its wheel colliders, `x` along the road in the lane of the traffic heading `heading` (+1: +X). It
// starts switched off; the crossing's car mover lets it go.
engine::Object* car(ItemContext& c, engine::Object* traffic, const std::string& name, float x, float heading, int look) {
    const float lane = -heading * kRoadWidth / 4;
    engine::Object* o = place(c.scene, traffic, name, {x, kDeckTop + 0.85f, lane},
                              glm::angleAxis(heading > 0 ? float(M_PI) / 2 : -float(M_PI) / 2, glm::vec3(0, 1, 0)));
    auto* body = o->addComponent<engine::Rigidbody>();
    body->setMass(1000);
    body->setDrag(0.05f);
    body->setAngularDrag(2);
    // The body's collider clears the rails; the wheels' rays carry it.
    engine::Object* shell = place(c.scene, o, name + " Body", {0, -0.55f, 0}, glm::quat(1, 0, 0, 0), "car");
    addMesh(*shell, carMesh(c, look), colourMaterial(c.sink));
    auto* box = shell->addComponent<engine::BoxCollider>();
    box->setSize({1.8f, 1.0f, 4.2f});
    box->setCenter({0, 0.85f, 0});
    auto* drive = o->addComponent<TrafficVehicle>();
    drive->myCar = o;
    drive->rigidbody = body;
    drive->maxTorque = 400;
    drive->topSpeed = 25;
    drive->decellarationSpeed = 3000;
    engine::Ref<engine::WheelCollider>* slots[] = {&drive->wheelFL, &drive->wheelFR, &drive->wheelRL, &drive->wheelRR};
    const glm::vec3 corners[] = {{-0.8f, -0.25f, 1.4f}, {0.8f, -0.25f, 1.4f}, {-0.8f, -0.25f, -1.4f}, {0.8f, -0.25f, -1.4f}};
    const char* names[] = {" Wheel FL", " Wheel FR", " Wheel RL", " Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        auto* wheel = place(c.scene, o, name + names[i], corners[i])->addComponent<engine::WheelCollider>();
        wheel->radius = 0.35f;
        wheel->suspensionDistance = 0.3f;
        *slots[i] = wheel;
    }
    o->setActive(false);
    return o;
}

engine::Object* volume(engine::Scene& scene, engine::Object* parent, const std::string& name, const glm::vec3& at,
                       const glm::vec3& size) {
    engine::Object* o = place(scene, parent, name, at);
    addTrigger(*o, size, {0, size.y / 2, 0});
    return o;
}

// The cars of both sides, their hold lines before the barriers, the volumes at the road's ends that take them
// away, and who lets them go (the barrier's volume).
void traffic(ItemContext& c, engine::Object* root, const Frame& f, CrossingBarrier& control, CarMover& mover) {
    engine::Object* folder = place(c.scene, root, c.name + " Traffic");
    int look = int(c.item.at / 100);
    for (float heading : {1.0f, -1.0f}) {
        const std::string side = heading > 0 ? " West" : " East";
        const float barrierX = heading > 0 ? f.inner - kBarrierClearance : f.outer + kBarrierClearance;
        const float lane = -heading * kRoadWidth / 4;
        // Two hold lines in a queue: the first car waits at the barrier, the next behind it.
        CrossingHoldLine* ahead = nullptr;
        for (int slot = 0; slot < 2; ++slot) {
            const float from = barrierX - heading * (3 + slot * kCarSpacing), to = from - heading * 11;
            engine::Object* o = volume(c.scene, folder, c.name + side + " Hold " + std::to_string(slot + 1),
                                       {(from + to) / 2, kDeckTop, lane}, {11, 3, 3});
            auto* hold = o->addComponent<CrossingHoldLine>();
            hold->_barrier = &control;
            hold->_ahead = ahead;
            ahead = hold;
        }
        for (int i = 0; i < 2; ++i) {
            const float x = barrierX - heading * (48 + i * kCarSpacing);
            mover.cars.push_back(car(c, folder, c.name + side + " Car " + std::to_string(i + 1), x, heading, look++));
        }
        // The road's far end for these cars.
        const float end = heading > 0 ? f.outer + kRoadReach - 6 : f.inner - kRoadReach + 6;
        volume(c.scene, folder, c.name + side + " Road End", {end, kDeckTop, lane}, {4, 4, kRoadWidth / 2})
            ->addComponent<stopCar>();
    }
}

// The layout groups whose journeys pass the crossing, with their direction of travel.
std::vector<std::pair<int, double>> groupsPassing(const ItemContext& c) {
    std::set<std::pair<int, double>> found;
    for (const JourneyDef& j : c.geometry.line().journeys) {
        JourneyPlan plan = planJourney(c.geometry, j);
        const double ahead = plan.distanceTo(c.item.at);
        if (ahead > 0 && ahead < plan.length()) found.insert({j.group, j.reverse ? -1.0 : 1.0});
    }
    return {found.begin(), found.end()};
}

engine::Object* zoneFolder(engine::Scene& scene, engine::Object* group, int index) {
    const std::string name = "G" + std::to_string(index) + " Crossing Zones";
    for (engine::Object* child : group->children())
        if (child->name() == name) return child;
    return place(scene, group, name);
}

// A crossing zone for trains running `facing` along the line: the entry before the road, the exit beyond it.
// Both objects stand at the road (the entry's bell rings there); their volumes lie up and down the line.
void zone(ItemContext& c, engine::Object* parent, const std::string& name, const Frame& f, double facing) {
    engine::Object* o = place(c.scene, parent, name, f.position, f.rotation);
    const float way = float(facing), width = lineWidth(f);
    engine::Object* entry = place(c.scene, o, name + " Entry");
    addTrigger(*entry, {width, 8, 6}, {0, 4, -way * kCrossingEntryDistance});
    entry->addComponent<RoadCrossingEntryPoint>();
    engine::Object* exit = place(c.scene, o, name + " Exit");
    addTrigger(*exit, {width, 8, 6}, {0, 4, way * kCrossingExitDistance});
    exit->addComponent<RoadCrossingExitPoint>();
}

}  // namespace

void buildRoadCrossing(ItemContext& c) {
    const Frame f = crossingFrame(c);
    engine::Object* root = place(c.scene, c.parent, c.name, f.position, f.rotation);
    road(c, root, f);
    // The barriers come down, the lamps flash and the cars set off as the locomotive comes within reach.
    engine::Object* approach = place(c.scene, root, c.name + " Approach");
    addTrigger(*approach, {lineWidth(f), 8, 2 * kCrossingApproach}, {0, 4, 0});
    auto* control = approach->addComponent<CrossingBarrier>();
    auto* mover = approach->addComponent<CarMover>();
    for (float side : {-1.0f, 1.0f}) barrier(c, root, f, side, *control);
    traffic(c, root, f, *control, *mover);
    // The sound manager's bell rings once, as the train nears from either side.
    engine::Object* bell = place(c.scene, root, c.name + " Bell");
    addTrigger(*bell, {lineWidth(f), 8, 2 * kCrossingEntryDistance}, {0, 4, 0});
    bell->addComponent<PlayRoadCrossingBell>();

    const auto passing = c.groups ? groupsPassing(c) : std::vector<std::pair<int, double>>{};
    if (passing.empty()) {
        zone(c, c.parent, c.name + " Zone", f, c.facing);
        return;
    }
    for (const auto& [group, facing] : passing)
        zone(c, zoneFolder(c.scene, (*c.groups)[size_t(group)], group),
             c.name + " Zone G" + std::to_string(group) + (facing > 0 ? " Up" : " Down"), f, facing);
}

void addRoadCrossingLevel(engine::Scene& scene, engine::Object* hud, const SoundClips& sounds) {
    engine::Object* o = &hud::rect(scene, "Reward Notice", hud, {0.5f, 1}, {0, -150}, {760, 48})->object();
    auto* notice = o->addComponent<RewardNotice>();
    engine::Text* line = hud::label(scene, "Reward Notice Text", o, {0.5f, 0.5f}, {0, 0}, {760, 48}, "", 30, hud::kAccent);
    notice->_text = line;
    line->object().setActive(false);
    addCrossingBells(scene, sounds);
}

void addCrossingBells(engine::Scene& scene, const SoundClips& sounds) {
    auto clip = sounds.clip("crossing-bell");
    scene.forEachObject([&](engine::Object& each) {
        if (!each.getComponent<RoadCrossingEntryPoint>() || each.getComponent<engine::AudioSource>()) return;
        auto* bell = each.addComponent<engine::AudioSource>();
        bell->clip = clip;
        bell->playOnAwake = false;
        bell->spatialBlend = 1;
        bell->minDistance = 25;
        bell->maxDistance = 600;
        bell->setEnabled(false);
    });
}

}  // namespace railcab::world

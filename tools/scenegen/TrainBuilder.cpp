#include "tools/scenegen/TrainBuilder.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/track/Track.h"
#include "game/level/CalculateDistance.h"
#include "game/level/PlayerCollisionDetact.h"
#include "game/track/TrackCart.h"
#include "tools/scenegen/CabInterior.h"
#include "tools/scenegen/NightLights.h"
#include "game/track/WheelSpin.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/RouteTypes.h"

namespace railcab::world {
namespace {

glm::vec4 hexColour(const std::string& file, const std::string& where, const std::string& text) {
    unsigned v = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%6x", &v) != 1)
        throw SourceError(file, 0, where + ": a colour is #rrggbb, not '" + text + "'");
    return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, 1};
}

TrainLook readLook(const std::string& file, const std::string& where, const Json& j) {
    TrainLook t;
    try {
        t.slot = j.value("slot", 0);
        t.bundle = j.value("bundle", "");
        t.name = j.at("name").get<std::string>();
        t.kind = j.at("kind").get<std::string>();
        t.nose = j.value("nose", "");
        t.body = hexColour(file, where, j.at("body").get<std::string>());
        t.stripe = hexColour(file, where, j.at("stripe").get<std::string>());
        if (j.contains("roof")) t.roof = hexColour(file, where, j.at("roof").get<std::string>());
        t.coaches = j.value("coaches", 0);
    } catch (const Json::exception& e) {
        throw SourceError(file, 0, where + ": " + e.what());
    }
    if ((t.slot < 1 || t.slot > 6) && t.bundle.empty()) throw SourceError(file, 0, where + ": needs a slot 1-6 or a bundle name");
    return t;
}

glm::quat across() { return glm::angleAxis(float(M_PI) / 2, glm::vec3(0, 0, 1)); }   // cylinders along X
glm::quat along() { return glm::angleAxis(float(M_PI) / 2, glm::vec3(1, 0, 0)); }    // cylinders along Z

constexpr float kWheelRadius = 0.42f;  // u
constexpr float kAxleSpread = 0.9f;    // u from a bogie's centre to each of its axles

// The centres of a car's bogies along it (u from the car's centre).
float bogieAt(float length, float side) { return side * (length / 2 - 3.6f); }

// Bogie frames, and the wheels too when they are part of the body (cars that never roll).
void bogies(MeshBuilder& m, float length, bool wheels) {
    for (float side : {-1.f, 1.f}) {
        float z = bogieAt(length, side);
        // With wheelsets of their own the frame is a narrow beam between the wheels, which stay in sight.
        m.box({{0, 0.25f, z}}, {wheels ? 2.3f : 1.0f, 0.55f, 3.4f}, palette::kDark);
        if (!wheels) continue;
        for (float dz : {-kAxleSpread, kAxleSpread})
            m.cylinder({{-0.8f, kWheelRadius, z + dz}, across()}, kWheelRadius, kWheelRadius, 1.6f, 10, palette::kDark);
    }
    m.box({{0, 0.75f, 0}}, {2.9f, 0.45f, length - 0.6f}, palette::kDark);
    for (float side : {-1.f, 1.f}) m.box({{0, 0.9f, side * (length / 2 - 0.2f)}}, {2.2f, 0.35f, 0.4f}, palette::kDark);
}

// Side windows every `pitch` u along a body of `length`: fn(z, side) for each.
template <class Fn>
void forEachWindow(float length, float pitch, Fn&& fn) {
    for (float z = -length / 2 + pitch; z < length / 2 - pitch / 2; z += pitch)
        for (float side : {-1.f, 1.f}) fn(z, side);
}

void windowRow(MeshBuilder& m, float length, float y, float h, float pitch, float width) {
    forEachWindow(length, pitch, [&](float z, float side) { m.box({{side * 1.52f, y, z}}, {0.06f, h, width}, palette::kDark); });
}

// The panes of a window row, one-sided just outside the dark glass, for the windows that light up at night.
void windowPanes(MeshBuilder& m, float length, float y, float h, float pitch, float width) {
    forEachWindow(length, pitch, [&](float z, float side) {
        const float x = side * 1.556f, z0 = z - side * width / 2, z1 = z + side * width / 2;
        m.quad({x, y + h, z0}, {x, y + h, z1}, {x, y, z1}, {x, y, z0}, glm::vec4(1));
    });
}

// The lit windows of a coach (passenger and sleeper coaches; goods wagons have none).
std::shared_ptr<engine::Mesh> coachWindows(const TrainLook& t) {
    MeshBuilder m;
    const float L = kCoachLength;
    if (t.kind == "sleeper") {
        windowPanes(m, L, 3.2f, 0.55f, 1.8f, 1.1f);
        windowPanes(m, L, 2.2f, 0.5f, 1.8f, 1.1f);
    } else if (t.kind == "passenger") {
        windowPanes(m, L, 2.6f, 1.0f, 2.0f, 1.5f);
    }
    return m.empty() ? nullptr : m.finish();
}

// A windscreen: dark glass seen from outside, one-sided, so that the cab camera looks out through it.
// `bottom` is the centre of its lower edge; it faces +Z (`facing` 1) or -Z (-1).
void windscreen(MeshBuilder& m, const glm::vec3& bottom, float width, float height, float facing) {
    const glm::vec3 across(facing * width / 2, 0, 0), up(0, height, 0);
    m.quad(bottom + across + up, bottom - across + up, bottom - across, bottom + across, palette::kDark);
}

std::shared_ptr<engine::Mesh> locomotiveMesh(const TrainLook& t, bool wheels) {
    MeshBuilder m;
    float L = kLocomotiveLength;
    bogies(m, L, wheels);
    if (t.kind == "diesel") {
        m.box({{0, 1.0f, L / 2 - 3.2f}}, {3.0f, 3.2f, 3.6f}, t.body);  // cab
        m.box({{0, 4.2f, L / 2 - 3.2f}}, {3.1f, 0.2f, 3.8f}, t.roof);
        m.box({{0, 1.0f, -1.4f}}, {2.5f, 2.6f, L - 7.4f}, t.body);      // long hood
        m.box({{0, 3.6f, -1.4f}}, {2.2f, 0.25f, L - 7.6f}, t.roof);
        m.box({{0, 1.0f, L / 2 - 0.7f}}, {2.4f, 1.6f, 1.4f}, t.body);  // short nose
        m.box({{0, 1.6f, -1.4f}}, {2.56f, 0.35f, L - 7.4f}, t.stripe);
        windscreen(m, {0, 2.7f, L / 2 - 1.4f + 0.01f}, 2.6f, 0.9f, 1);
        for (float z = -L / 2 + 3; z < L / 2 - 6; z += 2.4f) m.box({{0, 3.85f, z}}, {1.4f, 0.3f, 0.9f}, palette::kDark);
        m.cylinder({{0, 3.6f, -L / 2 + 5}}, 0.3f, 0.3f, 0.9f, 8, palette::kDark);  // exhaust
    } else {
        m.box({{0, 1.0f, 0}}, {3.0f, 3.3f, L - 0.6f}, t.body);
        m.box({{0, 1.8f, 0}}, {3.04f, 0.45f, L - 0.64f}, t.stripe);
        m.roof({{0, 4.3f, 0}}, 3.0f, L - 0.6f, 0.35f, t.roof);
        windowRow(m, L - 6, 3.0f, 0.7f, 2.6f, 1.2f);
        for (float side : {-1.f, 1.f}) windscreen(m, {0, 2.8f, side * (L / 2 - 0.3f + 0.01f)}, 2.6f, 1.0f, side);
        if (t.nose == "high-speed") {
            m.roof({{0, 1.0f, L / 2 + 1.6f}, glm::angleAxis(float(M_PI) / 2, glm::vec3(0, 0, 1)) *
                                                   glm::angleAxis(float(M_PI) / 2, glm::vec3(0, 1, 0))},
                   3.2f, 3.0f, 2.2f, t.body);
        }
        // The pantograph: a base frame, a diamond of arms and the collector head.
        m.box({{0, 4.6f, -L / 4}}, {1.8f, 0.2f, 1.6f}, palette::kDark);
        m.box({{0, 5.0f, -L / 4 - 0.5f}, glm::angleAxis(0.9f, glm::vec3(1, 0, 0))}, {0.12f, 1.3f, 0.12f}, palette::kSteel);
        m.box({{0, 5.0f, -L / 4 + 0.5f}, glm::angleAxis(-0.9f, glm::vec3(1, 0, 0))}, {0.12f, 1.3f, 0.12f}, palette::kSteel);
        m.box({{0, 5.95f, -L / 4}}, {2.0f, 0.1f, 0.25f}, palette::kDark);
    }
    for (float side : {-1.f, 1.f}) m.box({{side * 0.9f, 1.5f, L / 2 - 0.05f}}, {0.35f, 0.35f, 0.12f}, palette::kSignalYellow);
    return m.finish();
}

std::shared_ptr<engine::Mesh> coachMesh(const TrainLook& t, bool wheels) {
    MeshBuilder m;
    float L = kCoachLength;
    bogies(m, L, wheels);
    if (t.kind == "tanker") {
        m.cylinder({{0, 2.5f, -L / 2 + 0.8f}, along()}, 1.45f, 1.45f, L - 1.6f, 14, t.body);
        m.cylinder({{0, 3.8f, 0}}, 0.6f, 0.6f, 0.5f, 10, t.body);
        m.box({{0, 2.45f, 0}}, {3.0f, 0.35f, L - 4}, t.stripe);
        m.box({{1.5f, 1.0f, 0}}, {0.1f, 3.2f, 0.6f}, palette::kSteel);
        return m.finish();
    }
    if (t.kind == "freight") {
        m.box({{0, 1.0f, 0}}, {3.0f, 3.3f, L - 0.4f}, t.body);
        m.box({{0, 4.3f, 0}}, {3.1f, 0.15f, L - 0.3f}, t.stripe);
        for (float z = -L / 2 + 1.5f; z < L / 2 - 1; z += 1.6f)
            for (float side : {-1.f, 1.f}) m.box({{side * 1.52f, 1.0f, z}}, {0.06f, 3.3f, 0.15f}, t.stripe);
        for (float side : {-1.f, 1.f}) m.box({{side * 1.55f, 1.2f, 0}}, {0.06f, 2.7f, 3.2f}, palette::kDark);
        return m.finish();
    }
    m.box({{0, 1.0f, 0}}, {3.0f, 3.2f, L - 0.6f}, t.body);
    m.roof({{0, 4.2f, 0}}, 3.0f, L - 0.6f, 0.4f, palette::kRoofGrey);
    // The stripes stop just short of the ends: flush with the end faces they would fight them for the pixels.
    if (t.kind == "sleeper") {
        m.box({{0, 1.5f, 0}}, {3.04f, 0.25f, L - 0.64f}, t.stripe);
        windowRow(m, L, 3.2f, 0.55f, 1.8f, 1.1f);
        windowRow(m, L, 2.2f, 0.5f, 1.8f, 1.1f);
    } else {
        m.box({{0, 2.05f, 0}}, {3.04f, 0.3f, L - 0.64f}, t.stripe);
        windowRow(m, L, 2.6f, 1.0f, 2.0f, 1.5f);
    }
    for (float side : {-1.f, 1.f}) m.box({{side * 1.53f, 1.3f, L / 2 - 1.6f}}, {0.06f, 2.6f, 1.0f}, palette::kDark);  // doors
    return m.finish();
}

// One axle with its two wheels, centred on the axle. A light mark on each wheel's outer face shows it turning.
std::shared_ptr<engine::Mesh> wheelsetMesh() {
    MeshBuilder m;
    const glm::quat outLeft = across(), outRight = glm::angleAxis(-float(M_PI) / 2, glm::vec3(0, 0, 1));
    m.cylinder({{-0.62f, 0, 0}, outLeft}, kWheelRadius, kWheelRadius, 0.16f, 14, palette::kDark);
    m.cylinder({{0.62f, 0, 0}, outRight}, kWheelRadius, kWheelRadius, 0.16f, 14, palette::kDark);
    m.cylinder({{0.62f, 0, 0}, outLeft}, 0.09f, 0.09f, 1.24f, 8, palette::kDark);
    for (float side : {-1.f, 1.f}) m.box({{side * 0.79f, 0.12f, 0}}, {0.03f, 0.22f, 0.1f}, palette::kSteel);
    return m.finish();
}

// The four wheelsets under a rolling car, each turning with the distance the car rolls.
void wheelsets(engine::Scene& s, engine::Object& car, float length, AssetSink& sink, const std::string& prefix) {
    auto mesh = sink.mesh(prefix + "/wheelset.glb", wheelsetMesh());
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    int n = 0;
    for (float side : {1.f, -1.f})
        for (float dz : {kAxleSpread, -kAxleSpread}) {
            engine::Object* w = place(s, &car, "Wheelset " + std::to_string(++n), {0, kWheelRadius, bogieAt(length, side) + dz});
            addMesh(*w, mesh, material);
            w->addComponent<Oxbrin::Track::WheelSpin>()->wheelRadius = kWheelRadius;
        }
}

// Masses of the cars. The cab drives a train through its route's force blocks, which push every cart with at
// most 5 units of force, while the throttle ramps the target speed at 0.8 u/s per second: a car must weigh
// well under 5 / 0.8 for the train to keep up with the lever.
constexpr float kLocomotiveMass = 4.5f;
constexpr float kCoachMass = 3.5f;
constexpr float kGoodsWagonMass = 4.0f;  // freight wagons and tankers

// Where a car comes to rest before the free end of a line (origin to rail end, u): half the longest car and
// a little more, so no car runs off the rails at the buffers.
constexpr float kClearingDistance = 12;

// The rigid body, collider and track cart every car carries.
void makeCart(engine::Object& o, float length, float mass) {
    o.addComponent<Oxbrin::Track::TrackCart>()->clearingDistance = kClearingDistance;
    o.addComponent<engine::Rigidbody>()->setMass(mass);
    auto* box = o.addComponent<engine::BoxCollider>();
    box->setSize({3.0f, 3.6f, length});
    box->setCenter({0, 2.4f, 0});
}

// The coupling at the rear of a cart; the body behind is connected by the template or the assembler.
engine::ConfigurableJoint* coupling(engine::Object& o, float length) {
    auto* j = o.addComponent<engine::ConfigurableJoint>();
    j->anchor = {0, 0.9f, -(length + kCouplingGap) / 2};
    // Each car is held on its own track by its guide; the coupling only keeps the distance along the train.
    // Locking all three axes as well would over-constrain the cars on curves and grades.
    j->xMotion = j->yMotion = engine::JointMotion::Free;
    j->zMotion = engine::JointMotion::Locked;
    return j;
}

engine::Object* body(engine::Scene& s, engine::Object* parent, AssetSink& sink, const std::string& path,
                     std::shared_ptr<engine::Mesh> mesh) {
    engine::Object* o = place(s, parent, "Body");
    addMesh(*o, sink.mesh(path, std::move(mesh)), sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)));
    return o;
}

}  // namespace

Fleet loadFleet(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw SourceError(file.string(), 0, "cannot open the fleet file");
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw SourceError(file.string(), 0, e.what());
    }
    Fleet f;
    int i = 0;
    for (const Json& j : doc.value("locomotives", Json::array()))
        f.locomotives.push_back(readLook(file.string(), "locomotives[" + std::to_string(i++) + "]", j));
    i = 0;
    for (const Json& j : doc.value("coachSets", Json::array())) {
        f.coachSets.push_back(readLook(file.string(), "coachSets[" + std::to_string(i) + "]", j));
        if (f.coachSets.back().coaches < 4 || f.coachSets.back().coaches > 8)
            throw SourceError(file.string(), 0, "coachSets[" + std::to_string(i) + "]: 4 to 8 coaches");
        ++i;
    }
    return f;
}

std::shared_ptr<engine::Mesh> locomotiveBody(const TrainLook& look) { return locomotiveMesh(look, true); }
std::shared_ptr<engine::Mesh> coachBody(const TrainLook& look) { return coachMesh(look, true); }

int locomotiveSlot(const TrainLook& look) {
    if (look.slot) return look.slot;
    if (look.bundle == "wdm3a_engine") return 7;
    if (look.bundle == "wdp_engine") return 8;
    return 0;
}

std::string templateName(const char* kind, const TrainLook& look) {
    return look.bundle.empty() ? std::string(kind) + "-" + std::to_string(look.slot) : look.bundle;
}

engine::Object* buildLocomotive(engine::Scene& s, const TrainLook& t, AssetSink& sink, const std::string& prefix) {
    const float L = kLocomotiveLength;
    engine::Object* root = place(s, nullptr, t.bundle.empty() ? t.name : t.bundle, {}, glm::quat(1, 0, 0, 0), "player_engine");
    makeCart(*root, L, kLocomotiveMass);
    coupling(*root, L);
    root->addComponent<CalculateDistance>();      // the locomotive's odometer
    root->addComponent<PlayerCollisionDetact>();  // what the train meets, in the debug log
    auto* running = root->addComponent<engine::AudioSource>();
    running->loop = true;
    running->playOnAwake = false;
    body(s, root, sink, prefix + "/locomotive.glb", locomotiveMesh(t, false));
    wheelsets(s, *root, L, sink, prefix);
    // The right lamp hangs under the left one, so that switching the left lamp's object switches both (the
    // automatic time of day does that at dusk and dawn). Aimed a little down, the beams light the track ahead.
    engine::Object* left = place(s, root, "Head Lamp Left", {-0.9f, 1.7f, L / 2 + 0.1f},
                                 glm::angleAxis(0.07f, glm::vec3(1, 0, 0)));
    engine::Object* right = place(s, left, "Head Lamp Right", {1.8f, 0, 0});
    for (engine::Object* lamp : {left, right}) {
        auto* light = lamp->addComponent<engine::Light>();
        light->type = engine::LightType::Spot;
        light->color = {1, 0.94f, 0.8f, 1};
        light->intensity = 1.5f;
        light->range = 110;
        light->spotAngle = 34;
        light->haloSize = 0.8f;
    }
    addCabInterior(s, root, t, sink, prefix);
    place(s, root, "Engine Top Target", {0, 7, -2}, glm::quat(1, 0, 0, 0), "engine_top_target");
    place(s, root, "Driver Outer Target", {2.2f, 3.3f, L / 2 - 3}, glm::quat(1, 0, 0, 0), "driver_outer_target");
    engine::Object* sound = place(s, root, "Engine Sound", {0, 2.5f, 0}, glm::quat(1, 0, 0, 0), "engine_sound_tag");
    auto* idle = sound->addComponent<engine::AudioSource>();
    idle->loop = true;
    idle->volume = 0.3f;
    return root;
}

engine::Object* buildCoachSet(engine::Scene& s, const TrainLook& t, AssetSink& sink, const std::string& prefix) {
    engine::Object* root = place(s, nullptr, t.bundle.empty() ? t.name : t.bundle, {}, glm::quat(1, 0, 0, 0), "player_train");
    // Child 0 marks where the locomotive goes and is replaced by it.
    engine::Object* placeholder = place(s, root, "Placeholder Locomotive");
    makeCart(*placeholder, kLocomotiveLength, kLocomotiveMass);
    std::shared_ptr<engine::Mesh> mesh = sink.mesh(prefix + "/coach.glb", coachMesh(t, false));
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    std::shared_ptr<engine::Mesh> windows = coachWindows(t);
    if (windows) windows = sink.mesh(prefix + "/coach-windows.glb", windows);
    std::vector<engine::Object*> coaches;
    float z = -(kLocomotiveLength + kCoachLength) / 2 - kCouplingGap;
    for (int i = 0; i < t.coaches; ++i, z -= kCoachLength + kCouplingGap) {
        bool last = i + 1 == t.coaches;
        engine::Object* c = place(s, root, "Coach " + std::to_string(i + 1), {0, 0, z}, glm::quat(1, 0, 0, 0),
                                  last ? "player_last_coach" : "player_coach");
        makeCart(*c, kCoachLength, t.kind == "tanker" || t.kind == "freight" ? kGoodsWagonMass : kCoachMass);
        engine::Object* b = place(s, c, "Body");
        addMesh(*b, mesh, material);
        if (windows) addMesh(*place(s, c, "Windows"), windows, windowMaterial(sink), false);
        wheelsets(s, *c, kCoachLength, sink, prefix);
        coaches.push_back(c);
    }
    for (size_t i = 0; i + 1 < coaches.size(); ++i)
        coupling(*coaches[i], kCoachLength)->setConnectedBody(coaches[i + 1]->getComponent<engine::Rigidbody>());
    place(s, coaches.back(), "Back Target", {0, 5, -kCoachLength / 2 - 8}, glm::quat(1, 0, 0, 0), "back_target");
    return root;
}

}  // namespace railcab::world

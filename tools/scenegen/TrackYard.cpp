#include "tools/scenegen/TrackYard.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/track/CartFreezer.h"
#include "game/track/LiftControl.h"
#include "game/track/PhaseLog.h"
#include "game/track/ReverseForce.h"
#include "game/track/SpeedControl.h"
#include "game/track/Station.h"
#include "game/track/TouchSwitch.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackSourceMeshes.h"
#include "game/track/TrackSwitcher.h"
#include "game/track/TriggerTrackSwitch.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/PieceLayout.h"

namespace railcab::world {
namespace {

using Oxbrin::Track::SimpleTransform;
using Oxbrin::Track::Track;
using Oxbrin::Track::TrackCart;
using Direction = Track::SpeedAndForce::ActDirection;
using EndRule = Track::EndOfLineBehavior;

constexpr float kDeg = float(M_PI) / 180;
const std::string kPrefix = "world/track-yard";

glm::quat heading(float degrees) { return glm::angleAxis(degrees * kDeg, glm::vec3(0, 1, 0)); }

// A piece's blocks are made at wake-up when the scene gives none; the yard sets them, so it makes them here.
Track* addPiece(engine::Object& o) {
    o.addComponent<engine::MeshFilter>();
    Track* t = o.addComponent<Track>();
    t->acceleration = std::make_shared<Track::SpeedAndForce>();
    t->brakes = std::make_shared<Track::SpeedAndForce>();
    t->outOfTrack = EndRule::EndStop;
    return t;
}

// Lays pieces one after the other like a pen: each starts where the last one ended, linked to it.
class Pen {
public:
    Pen(engine::Scene& s, engine::Object* parent, const glm::vec3& at, const glm::quat& facing)
        : scene_(s), parent_(parent), position_(at), rotation_(facing) {}

    Track* straight(const std::string& name, float length) {
        return lay(name, {0, 0, length}, glm::quat(1, 0, 0, 0), 1);
    }
    // A circular arc turning `degrees` (positive to the right) on `radius`.
    Track* arc(const std::string& name, float radius, float degrees) {
        const float a = std::abs(degrees) * kDeg, side = degrees > 0 ? 1.f : -1.f;
        glm::vec3 end(side * radius * (1 - std::cos(a)), 0, radius * std::sin(a));
        return lay(name, end, heading(degrees), float(arcStrength(a)));
    }
    // Level at both ends, `drop` u lower at the far one: the curve eases down and out again.
    Track* ramp(const std::string& name, float length, float drop) {
        return lay(name, {0, -drop, length}, glm::quat(1, 0, 0, 0), 1);
    }
    // `count` equal arcs that turn `degrees` between them.
    std::vector<Track*> turn(const std::string& name, float radius, float degrees, int count) {
        std::vector<Track*> out;
        for (int i = 0; i < count; ++i) out.push_back(arc(name + " " + std::to_string(i + 1), radius, degrees / float(count)));
        return out;
    }
    void unlink() { last_ = nullptr; }
    Track* last() const { return last_; }
    const glm::vec3& position() const { return position_; }
    const glm::quat& rotation() const { return rotation_; }

private:
    Track* lay(const std::string& name, const glm::vec3& end, const glm::quat& endRotation, float strength) {
        Track* t = addPiece(*place(scene_, parent_, name, position_, rotation_));
        t->endTransform = {end, endRotation};
        t->curveStartStrength = t->curveEndStrength = strength;
        if (last_) {
            last_->_nextTrack = t;
            t->_prevTrack = last_;
        }
        last_ = t;
        position_ += rotation_ * end;
        rotation_ = glm::normalize(rotation_ * endRotation);
        return t;
    }

    engine::Scene& scene_;
    engine::Object* parent_;
    glm::vec3 position_;
    glm::quat rotation_;
    Track* last_ = nullptr;
};

void link(Track* from, Track* to) {
    from->_nextTrack = to;
    to->_prevTrack = from;
}

void drive(Track* t, Direction direction, float target, float force) {
    t->acceleration->direction = direction;
    t->acceleration->targetSpeed = target;
    t->acceleration->maxForce = force;
}

// Brakes that keep carts down to `target` u/s (never holding them: the target is not 0).
void limit(Track* t, float target, float force) {
    t->brakes->direction = Direction::Both;
    t->brakes->targetSpeed = target;
    t->brakes->maxForce = force;
}

struct Yard {
    engine::Scene& scene;
    AssetSink& sink;
    engine::Object* root;  // the line root: every piece under it gets rails and ties

    std::shared_ptr<engine::Material> material() {
        return sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    }
    void mesh(engine::Object& o, const std::string& name, MeshBuilder& m) {
        addMesh(o, sink.mesh(kPrefix + "/" + name + ".glb", m.finish()), material());
    }

    // A light cart (the yard's forces are a few units) with a body of `colour`.
    TrackCart* cart(engine::Object* parent, const std::string& name, Track* on, const glm::vec3& at,
                    const glm::quat& facing, const glm::vec4& colour, float mass = 1) {
        engine::Object* o = place(scene, parent, name, at, facing);
        o->addComponent<engine::Rigidbody>()->setMass(mass);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize({1.6f, 1.4f, 3});
        box->setCenter({0, 0.95f, 0});
        TrackCart* c = o->addComponent<TrackCart>();
        c->_currentTrack = on;
        c->clearingDistance = 1.5f;
        MeshBuilder m;
        m.box({{0, 0.25f, 0}}, {1.5f, 1.2f, 2.9f}, colour);
        m.box({{0, 1.45f, 0}}, {1.3f, 0.15f, 2.7f}, palette::kDark);
        engine::Object* body = place(scene, o, name + " Body");
        mesh(*body, name, m);
        return c;
    }
};

// The loop with its station: the track demo's loop of 16 pieces, its first straight the station.
struct StationLoop {
    std::vector<Track*> pieces;
    TrackCart* cart = nullptr;
    Oxbrin::Track::Station* station = nullptr;
};

std::vector<Track*> roundedRectangle(Pen& pen, const std::string& name, float straight, float radius) {
    std::vector<Track*> pieces;
    for (int side = 0; side < 4; ++side) {
        pieces.push_back(pen.straight(name + " Straight " + std::to_string(side + 1), straight));
        for (Track* t : pen.turn(name + " Corner " + std::to_string(side + 1), radius, 90, 3)) pieces.push_back(t);
    }
    link(pieces.back(), pieces.front());
    return pieces;
}

StationLoop buildStationLoop(Yard& y, engine::Object* phases) {
    engine::Object* line = place(y.scene, y.root, "Station Loop");
    Pen pen(y.scene, line, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    StationLoop loop;
    loop.pieces = roundedRectangle(pen, "Loop", 20, 30);
    for (Track* t : loop.pieces) {
        drive(t, Direction::Both, 6, 5);
        limit(t, 6, 5);
    }
    Track* platform = loop.pieces.front();
    platform->object().setName("Loop Station");
    loop.cart = y.cart(line, "Loop Cart", platform, {0, 0, 4}, glm::quat(1, 0, 0, 0), palette::kBoardBlue);
    loop.station = platform->object().addComponent<Oxbrin::Track::Station>();
    loop.station->cartsToStop.emplace_back(loop.cart);
    // Each phase is logged through the station's scene events.
    auto say = [phases](const std::string& what) {
        return engine::EventBinding{phases, "Oxbrin.Track.PhaseLog", "Log", what};
    };
    loop.station->onCartArriving.calls.push_back(say("cart arriving"));
    loop.station->onCartArrived.calls.push_back(say("cart arrived"));
    loop.station->onCartLeaving.calls.push_back(say("cart leaving"));
    loop.station->onCartLeft.calls.push_back(say("cart left"));
    MeshBuilder m;  // the platform beside the station piece
    m.box({{-3.4f, -0.3f, 10}}, {3, 1.1f, 20}, palette::kConcrete);
    m.box({{-2.0f, 0.8f, 10}}, {0.3f, 0.02f, 20}, palette::kPlatformEdge);
    m.box({{-4.2f, 0.8f, 10}}, {1.6f, 2.6f, 6}, palette::kPlaster);
    m.roof({{-4.2f, 3.4f, 10}}, 2.4f, 7, 0.8f, palette::kRoofRed);
    y.mesh(*place(y.scene, line, "Platform"), "platform", m);
    return loop;
}

struct SpeedCourses {
    Track* straight = nullptr;
    Track* oval = nullptr;
    Oxbrin::Track::TrackSwitcher* switcher = nullptr;
    TrackCart* cart = nullptr;
};

// The straight course ends in a piece that swings between two stubs; a lever beside it swings it on a tap.
SpeedCourses buildSpeedCourses(Yard& y) {
    engine::Object* courses = place(y.scene, y.root, "Speed Courses");
    SpeedCourses out;
    Pen pen(y.scene, courses, {-30, 0, -10}, glm::quat(1, 0, 0, 0));
    out.straight = pen.straight("Straight Course 1", 20);
    pen.straight("Straight Course 2", 20);
    pen.straight("Straight Course 3", 20);
    Track* end = pen.straight("Straight Course End", 15);
    Pen ahead(y.scene, courses, pen.position(), pen.rotation());
    Track* on = ahead.straight("Stub Ahead", 12);
    link(end, on);
    Pen aside(y.scene, courses, pen.position() + glm::vec3(-2.6f, 0, -0.2f), heading(-10));
    Track* off = aside.straight("Stub Aside", 12);
    out.switcher = end->object().addComponent<Oxbrin::Track::TrackSwitcher>();
    out.switcher->positions = {on, off};
    out.switcher->switchSpeed = 1;

    engine::Object* lever = place(y.scene, courses, "Switch Lever", pen.position() + glm::vec3(-5, 0, -6));
    auto* box = lever->addComponent<engine::BoxCollider>();
    box->setSize({1.6f, 2.4f, 1.6f});
    box->setCenter({0, 1.2f, 0});
    box->setTrigger(true);  // a target for taps, not an obstacle
    lever->addComponent<Oxbrin::Track::TouchSwitch>()->switcher = out.switcher;
    MeshBuilder m;
    m.box({{0, 0, 0}}, {1.2f, 0.5f, 1.2f}, palette::kDark);
    m.box({{0, 0.5f, 0}}, {0.2f, 1.6f, 0.2f}, palette::kSignalYellow);
    m.box({{0, 2.1f, 0}}, {0.5f, 0.5f, 0.5f}, palette::kSignalRed);
    y.mesh(*lever, "switch lever", m);

    Pen oval(y.scene, courses, {-80, 0, 40}, glm::quat(1, 0, 0, 0));
    std::vector<Track*> ovalPieces = roundedRectangle(oval, "Oval Course", 10, 12);
    out.oval = ovalPieces.front();
    out.cart = y.cart(courses, "Course Cart", out.straight, {-30, 0, -5}, glm::quat(1, 0, 0, 0), palette::kSignalYellow);
    return out;
}

struct FreightSiding {
    std::vector<TrackCart*> wagons;
    Track* drawbridge = nullptr;
    Track* beyond = nullptr;
};

// Three wagons on a siding that ends at a gap; the drawbridge lies swung aside on a spur until it swings
// across. The siding's drive takes the wagons over it once they are let go.
FreightSiding buildFreightSiding(Yard& y) {
    engine::Object* line = place(y.scene, y.root, "Freight Siding");
    const glm::quat east = heading(90), west = heading(-90);
    Pen pen(y.scene, line, {0, 0, -48}, east);
    Track* near1 = pen.straight("Siding 1", 15);
    Track* near2 = pen.straight("Siding 2", 15);
    const glm::vec3 gapStart = pen.position();  // (30, 0, -48)
    Pen far(y.scene, line, gapStart + glm::vec3(15, 0, 0), east);
    FreightSiding out;
    out.beyond = far.straight("Siding 3", 15);
    Track* last = far.straight("Siding 4", 15);
    // The drawbridge: its end on the gap's near side (facing back along the siding), its start out on the spur.
    const glm::vec3 q = gapStart + 15.0f * glm::vec3(std::cos(35 * kDeg), 0, -std::sin(35 * kDeg));
    const glm::quat toGap = heading(-55);
    Pen spur(y.scene, line, q - 8.0f * (toGap * glm::vec3(0, 0, 1)), toGap);
    Track* spurPiece = spur.straight("Drawbridge Spur", 8);
    out.drawbridge = addPiece(*place(y.scene, line, "Drawbridge", q, toGap));
    out.drawbridge->endTransform = {glm::inverse(toGap) * (gapStart - q), glm::normalize(glm::inverse(toGap) * west)};
    link(spurPiece, out.drawbridge);
    // The siding's end meets the drawbridge's end: an end-to-end join.
    near2->_nextTrack = out.drawbridge;
    out.drawbridge->_nextTrack = near2;
    // Driven east only: the drawbridge, joined end to end, points west, and the last piece brings the wagons to
    // rest instead of letting them bounce back off its end.
    for (Track* t : {near1, near2, out.beyond}) drive(t, Direction::Forward, 3, 3);
    drive(out.drawbridge, Direction::Backward, 3, 3);
    last->brakes->targetSpeed = 0;
    last->brakes->maxForce = 3;
    const glm::vec4 colours[] = {palette::kBrick, palette::kWood, palette::kSteel};
    for (int i = 0; i < 3; ++i)
        out.wagons.push_back(y.cart(line, "Wagon " + std::to_string(i + 1), i < 2 ? near1 : near2,
                                    {6.0f + 6.0f * float(i), 0, -48}, east, colours[i]));
    MeshBuilder m;  // the pit under the gap
    m.box({{37.5f, -2.5f, -48}}, {15, 0.4f, 6}, palette::kEarth);
    y.mesh(*place(y.scene, line, "Drawbridge Pit"), "drawbridge pit", m);
    return out;
}

struct PushLine {
    TrackCart* cart = nullptr;
    engine::Object* zone = nullptr;
};

// A straight line whose drive takes its cart towards the far end, where the push zone turns it back.
PushLine buildPushLine(Yard& y) {
    engine::Object* line = place(y.scene, y.root, "Push Line");
    Pen pen(y.scene, line, {0, 0, 70}, heading(90));
    for (const char* name : {"Push 1", "Push 2"}) drive(pen.straight(name, 25), Direction::Forward, 5, 5);
    PushLine out;
    out.cart = y.cart(line, "Push Cart", pen.last()->PrevTrack(), {4, 0, 70}, heading(90), palette::kSignalGreen);
    out.zone = place(y.scene, line, "Push Zone", {44, 0, 70});
    auto* push = out.zone->addComponent<Oxbrin::Track::ReverseForce>();
    push->thingToReverse = out.cart->object().getComponent<engine::Rigidbody>();
    push->triggerDistance = 7;
    push->force = {-12, 0, 0};
    MeshBuilder m;  // striped posts either side of the zone
    for (float z : {-2.6f, 2.6f})
        for (int i = 0; i < 4; ++i)
            m.box({{0, 0.5f * float(i), z}}, {0.4f, 0.5f, 0.4f}, i % 2 ? palette::kSignWhite : palette::kSignalRed);
    y.mesh(*out.zone, "push zone", m);
    return out;
}

struct Lift {
    Track *feedIn = nullptr, *feedOut = nullptr, *lifted = nullptr;
    TrackCart *lifter = nullptr, *passenger = nullptr;
};

// A circuit on two levels: a lower piece into the lift, the lift, an upper piece out of it, round a bend and
// down a ramp, round again and back to the lower piece. The lifter rides a shaft of two upright pieces
// beside the lift (outside the rail root: the shaft is drawn as a frame, not as rails).
Lift buildLift(Yard& y) {
    constexpr float x0 = 110, top = 6;
    engine::Object* line = place(y.scene, y.root, "Lift Line");
    Lift out;
    Pen lower(y.scene, line, {x0, 0, -20}, glm::quat(1, 0, 0, 0));
    out.feedIn = lower.straight("Feed In", 20);
    Pen upper(y.scene, line, {x0, top, 10}, glm::quat(1, 0, 0, 0));
    out.feedOut = upper.straight("Feed Out", 10);
    std::vector<Track*> circuit = {out.feedOut, upper.straight("Upper Straight", 10)};
    for (Track* t : upper.turn("Upper Bend", 8, -180, 6)) circuit.push_back(t);
    circuit.push_back(upper.ramp("Ramp", 50, top));
    for (Track* t : upper.turn("Lower Bend", 8, -180, 6)) circuit.push_back(t);
    link(circuit.back(), out.feedIn);
    for (Track* t : circuit) {
        drive(t, Direction::Forward, 4, 10);
        limit(t, 4, 10);
    }

    engine::Object* shaftRoot = place(y.scene, nullptr, "Lift Shaft");
    const glm::quat up = engine::math::euler(-90, 0, 0);
    Pen shaft(y.scene, shaftRoot, {x0 + 4, -6, 5}, up);
    Track* shaftLow = shaft.straight("Shaft Low", 10);
    Track* shaftHigh = shaft.straight("Shaft High", 12);
    for (Track* t : {shaftLow, shaftHigh}) t->outOfTrack = EndRule::ContinueStraight;

    const glm::vec3 lifterAt(x0 + 4, 3, 5);
    out.lifter = y.cart(line, "Lifter", shaftLow, lifterAt, up, palette::kDark, 5);
    out.lifter->object().getComponent<engine::BoxCollider>()->setEnabled(false);  // the deck carries, not the box
    engine::Object* lifted = place(y.scene, &out.lifter->object(), "Lifted", glm::inverse(up) * (glm::vec3(x0, 3, 0) - lifterAt),
                                   glm::inverse(up));
    // Its own collider would join the lifter's body and catch on the pieces it meets: it stays off.
    lifted->addComponent<engine::MeshCollider>()->setEnabled(false);
    out.lifted = addPiece(*lifted);
    out.lifted->endTransform = {glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0)};
    out.lifted->curveStartStrength = out.lifted->curveEndStrength = 1;
    MeshBuilder deck;
    deck.box({{0, -0.45f, 5}}, {3.2f, 0.3f, 10.4f}, palette::kSteel);
    y.mesh(*place(y.scene, lifted, "Lift Deck"), "lift deck", deck);

    // The passenger starts half way round the lower bend.
    Track* bend = circuit[circuit.size() - 5];
    const SimpleTransform at = bend->TrackAbsoluteStart() * bend->Curve().GetPointAt(0.5f);
    out.passenger = y.cart(line, "Lift Cart", bend, at.position, at.rotation, palette::kRoofRed);

    MeshBuilder frame;  // the tower round the lift, the shaft's posts and the upper level's pillars
    for (float dx : {-2.2f, 2.2f})
        for (float z : {-0.5f, 10.5f}) frame.box({{x0 + dx, -0.2f, z}}, {0.3f, 9.5f, 0.3f}, palette::kSteel);
    frame.box({{x0, 9.3f, 5}}, {4.7f, 0.3f, 11.3f}, palette::kSteel);
    for (float dz : {-0.6f, 0.6f}) frame.box({{x0 + 4.5f, -0.2f, 5 + dz}}, {0.25f, 15, 0.25f}, palette::kDark);
    for (Track* t : circuit) {
        const glm::vec3 at = t->object().position();
        if (at.y > 1) frame.box({{at.x, -0.2f, at.z}}, {0.5f, at.y - 0.5f, 0.5f}, palette::kConcrete);
    }
    y.mesh(*place(y.scene, nullptr, "Lift Tower"), "lift tower", frame);
    return out;
}

engine::Slider* courseSlider(engine::Scene& s, engine::Object* panel, const std::string& name, float y, float start) {
    hud::label(s, name + " Label", panel, {0, 1}, {18, y}, {110, 40}, name == "Oval" ? "OVAL" : "STRAIGHT", 18, hud::kSoft)
        ->alignment = engine::TextAnchor::MiddleLeft;
    auto* slider = hud::rect(s, name + " Speed", panel, {0, 1}, {128, y}, {280, 40})->object().addComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 12;  // u/s
    slider->restoreValue(start);
    slider->handleSize = 36;
    return slider;
}

// The speed courses' controls, bottom left, and the yard's title with a hint about the lever, top left.
void buildControls(engine::Scene& s, engine::Object* speedControl, const SpeedCourses& courses) {
    engine::Object* canvas = s.createObject("Yard Controls");
    canvas->addComponent<engine::Canvas>();
    engine::Object* p = &hud::panel(s, "Speed Courses Panel", canvas, {0, 0}, {24, 24}, {430, 210}, hud::kGlass, 20)->object();
    hud::label(s, "Speed Courses Title", p, {0, 1}, {18, -10}, {390, 30}, "SPEED COURSES", 18)->alignment =
        engine::TextAnchor::MiddleLeft;
    auto* control = speedControl->getComponent<Oxbrin::Track::SpeedControl>();
    control->courses = {{courseSlider(s, p, "Straight", -48, 0), 0, courses.straight},
                        {courseSlider(s, p, "Oval", -98, 6), 0, courses.oval}};
    engine::Button* stop = hud::wideButton(s, "Emergency Stop", p, {0.5f, 0}, {0, 16}, {390, 50}, engine::Icon::Stop,
                                           "EMERGENCY STOP", hud::kDanger);
    stop->onClick.push_back(hud::call(speedControl, "Oxbrin.Track.SpeedControl", "TrainPowerBreaks"));
    engine::Object* title = &hud::panel(s, "Title", canvas, {0, 1}, {24, -24}, {560, 84}, hud::kGlass, 20)->object();
    hud::label(s, "Title Text", title, {0, 1}, {18, -8}, {520, 40}, "TRACK YARD", 26)->alignment = engine::TextAnchor::MiddleLeft;
    hud::label(s, "Hint", title, {0, 0}, {18, 8}, {530, 30}, "Tap the yellow lever to swing the straight's end", 16, hud::kSoft)
        ->alignment = engine::TextAnchor::MiddleLeft;
}

}  // namespace

void buildTrackYard(engine::Scene& scene, AssetSink& sink) {
    buildLights(scene, sink, {0, 0, 0});
    for (engine::Object* o : scene.roots())
        if (o->name() == "Main Camera") {
            o->setPosition({14, 84, -96});
            o->lookAt({14, 0, 14});
        }
    MeshBuilder ground;
    ground.box({{20, -0.6f, 10}}, {400, 0.2f, 320}, palette::kGrass);
    addMesh(*place(scene, nullptr, "Ground"), sink.mesh(kPrefix + "/ground.glb", ground.finish()),
            sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)));

    engine::Object* root = place(scene, nullptr, "Yard");
    root->addComponent<Oxbrin::Track::TrackSourceMeshes>();
    Yard y{scene, sink, root};
    engine::Object* controllers = place(scene, nullptr, "Yard Controllers");
    engine::Object* phases = place(scene, controllers, "Station Log");
    phases->addComponent<Oxbrin::Track::PhaseLog>()->prefix = "Yard station: ";

    // The speed courses come first: their cart is the first of the scene, the one SpeedControl drives.
    SpeedCourses courses = buildSpeedCourses(y);
    StationLoop loop = buildStationLoop(y, phases);
    FreightSiding siding = buildFreightSiding(y);
    buildPushLine(y);
    Lift lift = buildLift(y);

    engine::Object* speedControl = place(scene, controllers, "Speed Control");
    speedControl->addComponent<Oxbrin::Track::SpeedControl>();
    buildControls(scene, speedControl, courses);

    // The loop's cart leaving the station for the first time lets the wagons go and swings the drawbridge in.
    Track* afterStation = loop.pieces[1];
    auto* freezer = place(scene, controllers, "Wagon Freezer")->addComponent<Oxbrin::Track::CartFreezer>();
    for (TrackCart* w : siding.wagons) freezer->cartsToFreeze.emplace_back(w);
    freezer->unlockCar = loop.cart;
    freezer->unlockPoint = afterStation;
    auto* bridge = place(scene, controllers, "Drawbridge Trigger")->addComponent<Oxbrin::Track::TriggerTrackSwitch>();
    bridge->triggerCart = loop.cart;
    bridge->triggerTrack = afterStation;
    bridge->switched = siding.drawbridge;
    bridge->switchedTo = siding.beyond;

    auto* liftControl = place(scene, controllers, "Lift")->addComponent<Oxbrin::Track::LiftControl>();
    liftControl->feedInTrack = lift.feedIn;
    liftControl->feedOutTrack = lift.feedOut;
    liftControl->liftedTrack = lift.lifted;
    liftControl->lifterCart = lift.lifter;
}

}  // namespace railcab::world

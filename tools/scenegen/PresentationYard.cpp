/*
 * Builds a scene for trying out cameras, daylight and scenery switches around a moving train, and
 * passes it to a writer. The line comes first because carts need a piece to start on, then the
 * train, whose parts the cameras follow. The HUD comes last, since its buttons and clock are wired
 * to components made before it. The steps hand each other plain pointers to scene objects, and
 * several links go by object name or tag, so those names must agree between the steps.
 */
#include "tools/scenegen/PresentationYard.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "game/presentation/Camera2DView.h"
#include "game/presentation/CameraActive.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraFollowRotate.h"
#include "game/presentation/CameraSelection.h"
#include "game/presentation/CameraTestingScript.h"
#include "game/presentation/DayNightController.h"
#include "game/presentation/InputManager.h"
#include "game/presentation/OrbitCamera.h"
#include "game/presentation/ShowCrops.h"
#include "game/track/Track.h"
#include "game/track/TrackCart.h"
#include "game/track/TrackSourceMeshes.h"
#include "tools/scenegen/DrivingHud.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/TimeOfDay.h"

namespace railcab::world {
namespace {

using engine::Object;
using Oxbrin::Track::Track;

// Names both the scene and the folder its own meshes are stored in.
constexpr const char* kScene = "presentation-yard";
constexpr float kPiece = 500;   // u
// fields() repeats this length in its own numbers (1000 for the middle, 2000 for the end), so a
// longer line needs changes there as well.
constexpr int kPieces = 4;      // the line runs 2 km north from the origin
constexpr float kSpeed = 6;     // u/s, the train's pace
const glm::vec4 kYellowCrop{0.86f, 0.74f, 0.28f, 1};

// A straight line along +Z whose pieces push every cart forward at kSpeed.
Track* line(engine::Scene& s) {
    Object* root = place(s, nullptr, "Yard Line");
    root->addComponent<Oxbrin::Track::TrackSourceMeshes>();
    Track* first = nullptr;
    Track* previous = nullptr;
    for (int i = 0; i < kPieces; ++i) {
        // Pieces start at z 0, 500, 1000 and 1500. Each ends 500 u ahead in its own frame without
        // turning, which is exactly where the next begins.
        Object* o = place(s, root, "Yard Line Piece " + std::to_string(i + 1), {0, 0, kPiece * float(i)});
        o->addComponent<engine::MeshFilter>();
        auto* t = o->addComponent<Track>();
        t->endTransform = {glm::vec3(0, 0, kPiece), glm::quat(1, 0, 0, 0)};
        t->outOfTrack = Track::EndOfLineBehavior::EndStop;
        // Each piece gets its own settings object, so changing the speed of one leaves the others
        // as they are.
        t->acceleration = std::make_shared<Track::SpeedAndForce>();
        t->acceleration->targetSpeed = kSpeed;
        t->acceleration->maxForce = 5;
        t->acceleration->direction = Track::SpeedAndForce::ActDirection::Forward;
        t->brakes = std::make_shared<Track::SpeedAndForce>();
        // Neighbours are linked both ways; the first piece keeps no previous track and the last no
        // next one.
        if (previous) {
            previous->_nextTrack = t;
            t->_prevTrack = previous;
        }
        if (!first) first = t;
        previous = t;
    }
    return first;
}

// The object must already carry a TrackCart, as the lookup is not checked; the coaches therefore
// get theirs before this is called.
void onTrack(Object& cart, Track* piece) { cart.getComponent<Oxbrin::Track::TrackCart>()->_currentTrack = piece; }

// The parts of the train the camera rigs attach to. The first coach is left out because nothing
// later refers to it.
struct Train {
    Object* locomotive;
    Object* lastCoach;
    engine::Camera* cab;    // the cab's look-around camera
    engine::Camera* guard;  // a look-around camera at the back of the train, looking back
};

// The fleet must hold at least three locomotives and one coach set, as at() throws for a missing
// entry.
Train train(engine::Scene& s, const Fleet& fleet, AssetSink& sink, Track* start) {
    Train t;
    const TrainLook& look = fleet.locomotives.at(2);  // the Mainline Electric
    t.locomotive = buildLocomotive(s, look, sink, "trains/" + templateName("locomotive", look));
    // Starting 60 u along leaves room behind the locomotive for coaches on the first piece, the
    // one all carts are assigned to.
    t.locomotive->setPosition({0, 0, 60});
    onTrack(*t.locomotive, start);
    // Found by name and used unchecked, so the name must match the one buildLocomotive() gives;
    // the same holds for the head lamp below.
    Object* cabEye = t.locomotive->findChild("Cab Camera");
    cabEye->setTag("Untagged");  // the picture-in-picture driver camera is the one CameraSelection finds
    t.cab = cabEye->getComponent<engine::Camera>();
    cabEye->getComponent<CameraController>()->setEnabled(true);
    t.locomotive->findChild("Head Lamp Left")->setActive(false);  // the yard's clock does not switch them

    TrainLook coaches = fleet.coachSets.at(0);
    // Both coaches share this one mesh.
    auto mesh = sink.mesh("world/" + std::string(kScene) + "/coach.glb", coachBody(coaches));
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    Object* ahead = t.locomotive;
    // Centre to centre is half of each vehicle plus the gap. Lengths of 20 and 26 with a gap of 1,
    // for instance, would put the coaches at 60 - 23 - 1 = 36 and 36 - 27 = 9.
    float z = 60 - (kLocomotiveLength + kCoachLength) / 2 - kCouplingGap;
    for (int i = 1; i <= 2; ++i, z -= kCoachLength + kCouplingGap) {
        Object* c = place(s, nullptr, "Coach " + std::to_string(i), {0, 0, z});
        c->addComponent<Oxbrin::Track::TrackCart>();
        c->addComponent<engine::Rigidbody>()->setMass(3.5f);
        onTrack(*c, start);
        addMesh(*place(s, c, "Body"), mesh, material);
        // The joint sits on the vehicle in front, so the locomotive must already have one when the
        // first coach is hooked on.
        ahead->getComponent<engine::ConfigurableJoint>()->setConnectedBody(c->getComponent<engine::Rigidbody>());
        // The last coach pulls nothing, so only the first gets a joint for a follower.
        if (i == 1) {
            auto* coupling = c->addComponent<engine::ConfigurableJoint>();
            // Half a coach plus half the gap behind the centre: the middle of the space between
            // the two coaches.
            coupling->anchor = {0, 0.9f, -(kCoachLength + kCouplingGap) / 2};
            // Only the distance along the coach is held; the joint leaves sideways and vertical
            // movement free.
            coupling->xMotion = coupling->yMotion = engine::JointMotion::Free;
            coupling->zMotion = engine::JointMotion::Locked;
        }
        ahead = c;
    }
    t.lastCoach = ahead;
    // Hangs 8 u behind the coach's end and 5 u up, and rides along as its child. activeCameras()
    // looks it up by this name.
    place(s, t.lastCoach, "Back Target", {0, 5, -kCoachLength / 2 - 8}, glm::quat(1, 0, 0, 0), "back_target");
    // The guard's van: a look-around camera at the back window, facing back down the line.
    Object* van = place(s, t.lastCoach, "Guard's Van");
    // The eye has the van object as its parent, rather than the coach, because activeCameras()
    // switches the eye's parent off; with the coach as parent the whole coach would vanish.
    Object* eye = place(s, van, "Guard Camera", {0.5f, 3.2f, -kCoachLength / 2 + 0.8f},
                        glm::angleAxis(float(M_PI), glm::vec3(0, 1, 0)));
    t.guard = eye->addComponent<engine::Camera>();
    // Lets the camera show coach parts very close to the eye, which sits 0.8 u inside the coach's
    // end.
    t.guard->nearClip = 0.05f;
    eye->addComponent<CameraController>();
    return t;
}

// Crops in rows and a wood beside the line, each group one object so that the panel can hide it.
struct Fields {
    Object *green, *yellow, *trees;
};

Fields fields(engine::Scene& s, AssetSink& sink) {
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    // One builder per group, since each group has to become a mesh and an object of its own to be
    // hidden separately.
    MeshBuilder ground, green, yellow, trees;
    ground.box({{0, -0.3f, 1000}}, {3000, 0.3f, 3000}, palette::kGrass);
    // The ballast's top lies at 0.05 u and the grass at 0, so the two surfaces do not flicker
    // against each other.
    ground.box({{0, -0.2f, 1000}}, {4, 0.25f, 2000}, palette::kBallast);
    // Plants 5 u long every 6 u leave a gap of 1 u. Rows run from 14 to 42 u on each side, green
    // to the left and yellow to the right.
    for (float z = 0; z < 2000; z += 6)
        for (int row = 0; row < 8; ++row) {
            green.box({{-14 - 4.f * float(row), 0, z}}, {2.2f, 0.8f, 5}, palette::kLeavesLight);
            yellow.box({{14 + 4.f * float(row), 0, z}}, {2.2f, 1.1f, 5}, kYellowCrop);
        }
    for (float z = 20; z < 2000; z += 37)
        for (float x : {-62.f, -75.f, 64.f, 80.f}) {
            // The size varies between 0.6 and 1.2 by position instead of by chance, so each run
            // produces the same wood.
            const float size = 0.9f + 0.3f * std::sin(z * 0.37f + x);
            // Shifting z by a fifth of x staggers the trees: at x = -62 the first stands at z =
            // 7.6 instead of 20.
            trees.cylinder({{x, 0, z + x * 0.2f}}, 0.25f * size, 0.2f * size, 2.5f * size, 5, palette::kWood);
            // The crown starts below the trunk's top (1.8 against 2.5 times the size), so no gap
            // shows between them.
            trees.cylinder({{x, 1.8f * size, z + x * 0.2f}}, 1.8f * size, 0, 5.5f * size, 7, palette::kLeaves);
        }
    const std::string prefix = "world/" + std::string(kScene) + "/";
    addMesh(*place(s, nullptr, "Ground"), sink.mesh(prefix + "ground.glb", ground.finish()), material);
    Fields f;
    f.green = place(s, nullptr, "Green Crops");
    addMesh(*f.green, sink.mesh(prefix + "green-crops.glb", green.finish()), material);
    f.yellow = place(s, nullptr, "Yellow Crops");
    addMesh(*f.yellow, sink.mesh(prefix + "yellow-crops.glb", yellow.finish()), material);
    f.trees = place(s, nullptr, "Trees");
    addMesh(*f.trees, sink.mesh(prefix + "trees.glb", trees.finish()), material);
    return f;
}

engine::Camera* camera(engine::Scene& s, Object* parent, const std::string& name, const glm::vec3& at,
                       const std::string& tag = "Untagged") {
    Object* o = place(s, parent, name, at, glm::quat(1, 0, 0, 0), tag);
    auto* c = o->addComponent<engine::Camera>();
    // Reaches past the whole 2000 u line from either end.
    c->farClip = 2500;
    return c;
}

// CameraActive's six cameras, full screen.
CameraActive* activeCameras(engine::Scene& s, const Train& t) {
    Object* rig = place(s, nullptr, "Yard Cameras");
    std::vector<engine::Camera*> cams;
    engine::Camera* top = camera(s, rig, "Top Camera", {0, 140, 0});
    // Tilted 70 degrees down, so the view also takes in some of the line ahead.
    top->object().setRotation(glm::quat(glm::radians(glm::vec3(70, 0, 0))));
    top->object().addComponent<Camera2DView>()->player = t.locomotive;
    engine::Camera* glide = camera(s, rig, "Glide Camera", t.lastCoach->position() + glm::vec3(6, 4, -14));
    glide->object().addComponent<CameraTestingScript>()->lookAt = t.lastCoach;
    // Stands beside the line and looks back along it, so the train comes towards it; at 6 u/s the
    // locomotive needs about 30 s from z 60 to pass.
    engine::Camera* trackside = camera(s, rig, "Trackside Camera", {-9, 3, 240});
    trackside->object().lookAt({0, 2, 140});
    engine::Camera* follow = camera(s, rig, "Follow Camera", {0, 10, 0});
    auto* views = follow->object().addComponent<CameraFollowRotate>();
    views->target = t.lastCoach->findChild("Back Target");
    // Both lists hold a single target found by name: one behind the last coach, the other on the
    // locomotive.
    views->_backtargetTransformlist = {views->target};
    views->_frontTargetTransformList = {t.locomotive->findChild("Driver Outer Target")};
    auto* active = rig->addComponent<CameraActive>();
    // This order becomes the order of the ActivateCamera list. The full-screen views start with
    // just the top camera enabled.
    for (engine::Camera* c : {top, t.cab, glide, t.guard, trackside, follow}) {
        c->setEnabled(c == top);
        active->ActivateCamera.emplace_back(c);
    }
    // The objects holding these two cameras are switched as well as the cameras: the cab starts
    // active, the guard's van inactive.
    t.cab->object().parent()->setActive(true);
    t.guard->object().parent()->setActive(false);
    return active;
}

// CameraSelection's three cameras, a picture in the picture at the top right.
CameraSelection* insetCameras(engine::Scene& s, const Train& t) {
    Object* rig = place(s, nullptr, "Inset Cameras");
    // The tags matter here: the CameraSelection made below is given no pointers to these cameras.
    engine::Camera* back = camera(s, rig, "Inset Back Camera", {0, 10, 0}, "bck_cam");
    back->object().addComponent<CameraFollowRotate>()->target = t.lastCoach;
    // As a child of the locomotive it rides along without a follow script, 1 u behind the front
    // end.
    engine::Camera* driver = camera(s, t.locomotive, "Inset Driver Camera", {0, 5.2f, kLocomotiveLength / 2 - 1}, "driver_cam");
    engine::Camera* orbit = camera(s, rig, "Inset Orbit Camera", {0, 10, 0}, "orbit_cam");
    auto* circling = orbit->object().addComponent<OrbitCamera>();
    circling->targetTag = "engine_top_target";
    circling->idleSpin = 12;
    for (engine::Camera* c : {back, driver, orbit}) {
        // Covers 0.7 to 0.98 of the width and 0.66 to 0.96 of the height, leaving a small margin
        // at the corner. The depth draws it over the full-screen cameras, which keep their
        // default.
        c->viewportRect = {0.7f, 0.66f, 0.28f, 0.3f};
        c->depth = 5;
        c->setEnabled(c == back);
    }
    return rig->addComponent<CameraSelection>();
}

// A button with a label, and optionally a check mark that ShowCrops shows and hides.
engine::Button* labelled(engine::Scene& s, Object* hud, const std::string& name, engine::Vec2 at, engine::Icon icon,
                         const engine::EventBinding& click, Object** check = nullptr) {
    // `at` is measured from the HUD's top left corner, so y is negative for buttons below the top
    // edge.
    engine::Button* b = hud::roundButton(s, name + " Button", hud, {0, 1}, at, 64, icon, "");
    b->object().getComponent<engine::Image>()->color = {0.2f, 0.25f, 0.33f, 0.95f};
    b->onClick.push_back(click);
    Object* text = s.createObject(name + " Label", &b->object());
    auto* r = text->addComponent<engine::RectTransform>();
    // Anchored to the button's bottom edge by its own top edge, so the label hangs underneath.
    r->anchorMin = r->anchorMax = {0.5f, 0};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {120, 24};
    auto* t = text->addComponent<engine::Text>();
    t->text = name;
    t->fontSize = 16;
    t->alignment = engine::TextAnchor::UpperCenter;
    t->shadow = true;
    // The mark's object is handed back through `check`, so the caller can wire it up; passing null
    // leaves the mark out.
    if (check) {
        *check = s.createObject(name + " Check", &b->object());
        auto* c = (*check)->addComponent<engine::RectTransform>();
        c->anchorMin = c->anchorMax = c->pivot = {1, 1};
        c->sizeDelta = {26, 26};
        auto* mark = (*check)->addComponent<engine::Image>();
        mark->icon = engine::Icon::Check;
        mark->color = {0.22f, 0.74f, 0.4f, 1};
        // Half the 26 u side, which rounds the square into a disc.
        mark->cornerRadius = 13;
    }
    return b;
}

void yardHud(engine::Scene& s, CameraActive* active, CameraSelection* inset, ShowCrops* crops, DayNightController* day) {
    Object* hud = s.createObject("Yard HUD");
    // Kept inactive while its parts are added and wired, and switched on at the end, so it is
    // complete when it becomes active.
    hud->setActive(false);
    hud->addComponent<engine::Canvas>();
    Object* panel = crops ? &crops->object() : nullptr;
    // A click names its component and method as text, so the compiler will not notice if a method
    // is renamed on the game's side; these strings must be changed with it.
    labelled(s, hud, "Cameras", {24, -24}, engine::Icon::Camera, {&active->object(), "CameraActive", "OnActiveCamera", {}});
    labelled(s, hud, "Inset", {124, -24}, engine::Icon::Camera,
             {&inset->object(), "CameraSelection", "MyMoreCameraSwitch", {}});
    Object* checks[3];
    labelled(s, hud, "Green crops", {224, -24}, engine::Icon::Star, {panel, "ShowCrops", "ShowGreenCrops", {}}, &checks[0]);
    labelled(s, hud, "Yellow crops", {324, -24}, engine::Icon::Star, {panel, "ShowCrops", "ShowYellowCrops", {}}, &checks[1]);
    labelled(s, hud, "Trees", {424, -24}, engine::Icon::Star, {panel, "ShowCrops", "ShowTree", {}}, &checks[2]);
    labelled(s, hud, "Restart", {524, -24}, engine::Icon::Home, {panel, "ShowCrops", "Restart", {}});
    // Hands over the marks created with the buttons above, so they must exist by this point.
    crops->greenCropsChk = checks[0];
    crops->yellowCropsChk = checks[1];
    crops->treeChk = checks[2];

    Object* clock = s.createObject("Clock", hud);
    auto* r = clock->addComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {1, 1};
    r->sizeDelta = {200, 60};
    r->setAnchoredPosition({-24, -250});
    auto* text = clock->addComponent<engine::Text>();
    text->text = "00:00";
    text->fontSize = 40;
    text->bold = true;
    text->alignment = engine::TextAnchor::MiddleRight;
    text->shadow = true;
    // Gives the clock component the text to show the time in; "00:00" is just its initial content.
    day->clock = text;
    hud->setActive(true);
}

}  // namespace

bool writePresentationYard(const Fleet& fleet, const SceneWriter& write) {
    engine::TypeRegistry& types = engine::TypeRegistry::instance();
    // Looking up one UI type tells whether the set is already registered, which avoids doing it
    // again when another scene was built before.
    if (!types.find("Canvas")) engine::registerUiTypes(types);
    engine::Scene s(nullptr, kScene, -1, true);
    AssetSink sink;
    Track* start = line(s);
    Train t = train(s, fleet, sink, start);
    Fields f = fields(s, sink);
    buildLights(s, sink, {0, 0, 0});
    // Searches the root objects for the render settings, so it has to come after buildLights().
    for (Object* o : s.roots())
        if (auto* environment = o->getComponent<engine::RenderSettings>()) {
            // The new sky is derived from the one already set, so a skybox must be present.
            environment->skybox = skyFollowingTheSun(sink, *environment->skybox);
            environment->fogColorFromSky = true;
        }
    // The clock turns the scene's sun, from sunrise.
    Object* sunObject = nullptr;
    for (Object* o : s.roots())
        if (o->name() == "Sun") sunObject = o;
    auto* day = place(s, nullptr, "Day Night Clock")->addComponent<DayNightController>();
    day->sunTransform = sunObject;
    // The sun is found by its name among the roots and is used unchecked, so there must be a root
    // called "Sun".
    day->sunLight = sunObject->getComponent<engine::Light>();
    day->speed = 1200;  // a day in 72 s
    // Seconds since midnight: 6.5 * 3600 = 23400, half past six.
    day->time = 6.5f * 3600;
    place(s, nullptr, "Input Manager")->addComponent<InputManager>();

    CameraActive* active = activeCameras(s, t);
    CameraSelection* inset = insetCameras(s, t);
    for (Object* o : s.roots())  // the lights' own camera stands aside for the yard's
        if (o->name() == "Main Camera") o->getComponent<engine::Camera>()->setEnabled(false);
    auto* crops = place(s, nullptr, "Scenery Panel")->addComponent<ShowCrops>();
    // The panel acts on the same group objects that fields() returned.
    crops->greenCrops = f.green;
    crops->yellowCrops = f.yellow;
    crops->tree = f.trees;
    yardHud(s, active, inset, crops, day);
    // The scene and the sink end with this function, so the writer must finish with both before it
    // returns; its result is passed on unchanged.
    return write(s, sink);
}

}  // namespace railcab::world

#include "tools/scenegen/TrainGallery.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/Palette.h"

namespace railcab::world {
namespace {

struct Gallery {
    const char* scene;
    const char* kind;  // template kind, as in the template file names
    bool coaches;
    float trainAt;      // u the train's origin stands ahead of z = 0, where its front car's centre comes
    float trackBehind;  // u of track behind z = 0
    glm::vec3 camera, target;  // u, where the camera stands and the point it looks at
};

const Gallery kGalleries[] = {
    {"gallery-locomotives", "locomotive", false, 0, 14, {2, 11, 33}, {-20, 1, -4}},
    {"gallery-coaches", "coach-set", true, kLocomotiveLength / 2 + kCouplingGap + kCoachLength / 2, 180, {8, 16, 40},
     {-25, 0, -28}},
};

// The row runs towards -x, which is to the viewer's right (the engine's axes are left-handed).
constexpr float kSpacing = -8;      // u between the tracks of the row
constexpr float kTrackAhead = 14;   // u of track ahead of z = 0
constexpr float kRailOffset = 0.75f;  // u from the centre line to each rail

// Ballast, sleepers and rails under one train (rails' top at y = 0, the carts' frame), and a board with its
// slot and name in front of it.
void trackAndBoard(MeshBuilder& m, float x, float behind, const TrainLook& look) {
    float length = kTrackAhead + behind, mid = (kTrackAhead - behind) / 2;
    m.box({{x, -0.5f, mid}}, {4, 0.32f, length}, palette::kBallast);
    for (float z = -behind + 0.4f; z < kTrackAhead; z += 1.2f) m.box({{x, -0.2f, z}}, {2.6f, 0.05f, 0.4f}, palette::kWood);
    for (float side : {-1.f, 1.f}) m.box({{x + side * kRailOffset, -0.15f, mid}}, {0.15f, 0.15f, length}, palette::kSteel);
    float boardZ = kTrackAhead + 2;
    m.box({{x, -0.5f, boardZ}}, {0.2f, 1.2f, 0.2f}, palette::kDark);
    m.box({{x, 0.6f, boardZ}}, {5.6f, 2.0f, 0.1f}, palette::kSignWhite);
    m.text(std::to_string(look.slot), {x, 2.0f, boardZ + 0.06f}, {-1, 0, 0}, {0, 0, 1}, 0.8f, palette::kDark);
    m.text(look.name, {x, 1.05f, boardZ + 0.06f}, {-1, 0, 0}, {0, 0, 1}, 0.42f, palette::kDark);
}

// Templates stand still here: a cart without a track piece gets no guide and no force, and kinematic
// bodies do not fall.
void holdStill(engine::Object& o) {
    if (auto* rb = o.getComponent<engine::Rigidbody>()) rb->setKinematic(true);
    for (engine::Object* c : o.children()) holdStill(*c);
}

void buildGallery(engine::Scene& scene, const Gallery& g, const std::vector<TrainLook>& looks, AssetSink& sink) {
    auto* build = g.coaches ? buildCoachSet : buildLocomotive;
    MeshBuilder ground;
    ground.box({{0, -0.7f, 0}}, {1200, 0.2f, 1200}, palette::kGrass);
    float x = 0;
    for (const TrainLook& look : looks) {
        if (!look.bundle.empty()) continue;
        engine::Object* train = build(scene, look, sink, "trains/" + templateName(g.kind, look));
        train->setPosition({x, 0, g.trainAt});
        holdStill(*train);
        trackAndBoard(ground, x, g.trackBehind, look);
        x += kSpacing;
    }
    engine::Object* floor = place(scene, nullptr, "Ground");
    addMesh(*floor, sink.mesh(std::string("world/") + g.scene + "/ground.glb", ground.finish()),
            sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)));
    buildLights(scene, sink, g.camera);
    // The view is fixed where the table says. (Scene::find skips the objects of a template holder, which are
    // never active.)
    engine::Object* camera = *std::find_if(scene.roots().begin(), scene.roots().end(),
                                [](engine::Object* o) { return o->name() == "Main Camera"; });
    camera->setPosition(g.camera);
    camera->lookAt(g.target);
}

}  // namespace

bool writeTrainGalleries(const Fleet& fleet, const SceneWriter& write) {
    for (const Gallery& g : kGalleries) {
        engine::Scene scene(nullptr, g.scene, -1, true);
        AssetSink sink;
        buildGallery(scene, g, g.coaches ? fleet.coachSets : fleet.locomotives, sink);
        if (!write(scene, sink)) return false;
    }
    return true;
}

}  // namespace railcab::world

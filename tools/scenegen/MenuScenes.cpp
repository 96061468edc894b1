/*
 * Fills a scene with two separate backdrops: a station on a described line, with scenery and a
 * standing train, and a garage shed with a turntable. The station's parts hang under one root
 * object and the garage's under another at kGarageAt, so either can be handled as a whole. The
 * shed, the turntable and the train are built here as coloured meshes; they are registered with
 * the AssetSink under fixed paths and share one vertex-colour material.
 */
#include "tools/scenegen/MenuScenes.h"

#include "engine/render/Camera.h"
#include "game/data/LoadingScreenData.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/LineBuilder.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/Scenery.h"
#include "tools/scenegen/TrainBuilder.h"

namespace railcab::world {
namespace {

// `euler` is in degrees: a positive x tilts the view down, a positive y turns it towards +x.
void camera(engine::Scene& scene, engine::Object* parent, const std::string& name, const glm::vec3& at,
            const glm::vec3& euler) {
    engine::Object* o = place(scene, parent, name, at, glm::quat(glm::radians(euler)));
    // Half the 3000 u from the origin to kGarageAt, so the garage camera cuts off what stands
    // around the origin.
    o->addComponent<engine::Camera>()->farClip = 1500;
}

void garage(engine::Scene& scene, AssetSink& sink) {
    engine::Object* root = place(scene, nullptr, "Garage", kGarageAt);
    MeshBuilder shed;
    // A box stands on its base, so starting 0.2 u down puts the floor's top at exactly 0.
    shed.box({{0, -0.2f, 0}}, {60, 0.2f, 60}, palette::kConcrete);
    shed.box({{0, 0, 30}}, {60, 14, 0.6f}, palette::kBrick);
    for (float side : {-1.f, 1.f}) shed.box({{side * 30, 0, 0}}, {0.6f, 14, 60}, palette::kBrick);
    shed.roof({{0, 14, 0}}, 62, 62, 6, palette::kRoofGrey);
    // Five panels at x = -24, -12, 0, 12 and 24. They reach from z 29.5 to 29.7, where the inner
    // face of the 0.6 u thick wall at z 30 begins.
    for (float x = -24; x <= 24; x += 12) shed.box({{x, 10, 29.6f}}, {6, 2.5f, 0.2f}, palette::kSignalYellow);
    engine::Object* building = place(scene, root, "Garage Shed");
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    addMesh(*building, sink.mesh("world/menu/garage.glb", shed.finish()), material);
    // The turntable the garage spins with the chosen locomotive or coach on it.
    MeshBuilder table;
    table.cylinder({}, 13, 13, 0.5f, 40, palette::kSteel);
    // The rails rest on the disc's top at 0.5 u, and their 25 u fit within its 26 u diameter.
    for (float x : {-0.75f, 0.75f}) table.box({{x, 0.5f, 0}}, {0.15f, 0.2f, 25}, palette::kDark);
    engine::Object* roller = place(scene, root, "Roller", {0, 0, 0});
    addMesh(*roller, sink.mesh("world/menu/roller.glb", table.finish()), material);
    camera(scene, root, "Garage Camera", {14, 6, -22}, {10, -30, 0});
}

// A train standing at the backdrop's platform: body meshes only, it never moves.
void parkedTrain(engine::Scene& scene, engine::Object* parent, const LineGeometry& g, AssetSink& sink) {
    // The backdrop needs at least one station, and that station's first platform must name a track
    // of the line; none of this is checked.
    const LineDef& line = g.line();
    const StationDef& st = line.stations.front();
    const TrackDef& track = *line.track(st.platforms.front().track);
    TrainLook engine;
    engine.kind = "electric";
    engine.body = {0.25f, 0.44f, 0.71f, 1};
    engine.stripe = {0.79f, 0.8f, 0.82f, 1};
    engine.roof = {0.54f, 0.56f, 0.59f, 1};
    TrainLook coaches;
    coaches.kind = "passenger";
    coaches.body = {0.66f, 0.2f, 0.17f, 1};
    coaches.stripe = {0.94f, 0.89f, 0.75f, 1};
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    auto locoMesh = sink.mesh("world/menu/parked locomotive.glb", locomotiveBody(engine));
    auto coachMesh = sink.mesh("world/menu/parked coach.glb", coachBody(coaches));
    engine::Object* train = place(scene, parent, "Parked Train");
    // `front` is the leading end of the next car. It starts 20 u short of the station's end and
    // moves back by one car and one gap per turn.
    double front = st.to - 20;
    for (int i = 0; i < 6; ++i) {
        float len = i == 0 ? kLocomotiveLength : kCoachLength;
        // A car is placed by its middle, so its pose is taken half a length behind its front; on a
        // curve each car gets its own heading.
        TrackPose p = g.trackPose(track, front - len / 2);
        engine::Object* car = place(scene, train, i == 0 ? "Parked Locomotive" : "Parked Coach " + std::to_string(i),
                                    glm::vec3(p.position), glm::quat(p.rotation));
        addMesh(*car, i == 0 ? locoMesh : coachMesh, material);
        front -= len + kCouplingGap;
    }
}

}  // namespace

void buildMenuScene(engine::Scene& scene, const LineGeometry& backdrop, AssetSink& sink) {
    engine::Object* station = place(scene, nullptr, "Station Backdrop");
    buildLine(scene, backdrop, station);
    buildScenery(scene, backdrop, sink, "world/menu", station);
    parkedTrain(scene, station, backdrop, sink);
    camera(scene, station, "Station Camera", {-8, 4, -60}, {4, 12, 0});
    garage(scene, sink);
    buildLights(scene, sink, {0, 0, 0});
    // The first scene of a run carries the loading-screen data, which lives on for the whole run.
    place(scene, nullptr, "Loading Screen Data")->addComponent<LoadingScreenData>();
}

}  // namespace railcab::world

#include "tools/scenegen/MenuScenes.h"

#include "engine/render/Camera.h"
#include "tools/scenegen/DrivingScene.h"
#include "tools/scenegen/LineBuilder.h"
#include "tools/scenegen/Palette.h"
#include "tools/scenegen/Scenery.h"

namespace railcab::world {
namespace {

void camera(engine::Scene& scene, engine::Object* parent, const std::string& name, const glm::vec3& at,
            const glm::vec3& euler) {
    engine::Object* o = place(scene, parent, name, at, glm::quat(glm::radians(euler)));
    o->addComponent<engine::Camera>()->farClip = 1500;
}

void garage(engine::Scene& scene, AssetSink& sink) {
    engine::Object* root = place(scene, nullptr, "Garage", kGarageAt);
    MeshBuilder shed;
    shed.box({{0, -0.2f, 0}}, {60, 0.2f, 60}, palette::kConcrete);
    shed.box({{0, 0, 30}}, {60, 14, 0.6f}, palette::kBrick);
    for (float side : {-1.f, 1.f}) shed.box({{side * 30, 0, 0}}, {0.6f, 14, 60}, palette::kBrick);
    shed.roof({{0, 14, 0}}, 62, 62, 6, palette::kRoofGrey);
    for (float x = -24; x <= 24; x += 12) shed.box({{x, 10, 29.6f}}, {6, 2.5f, 0.2f}, palette::kSignalYellow);
    engine::Object* building = place(scene, root, "Garage Shed");
    auto material = sink.material("materials/world/vertex-colour.material.json", glm::vec4(1));
    addMesh(*building, sink.mesh("world/menu/garage.glb", shed.finish()), material);
    // The turntable the garage spins with the chosen locomotive or coach on it.
    MeshBuilder table;
    table.cylinder({}, 13, 13, 0.5f, 40, palette::kSteel);
    for (float x : {-0.75f, 0.75f}) table.box({{x, 0.5f, 0}}, {0.15f, 0.2f, 25}, palette::kDark);
    engine::Object* roller = place(scene, root, "Roller", {0, 0, 0});
    addMesh(*roller, sink.mesh("world/menu/roller.glb", table.finish()), material);
    camera(scene, root, "Garage Camera", {14, 6, -22}, {10, -30, 0});
}

}  // namespace

void buildMenuScene(engine::Scene& scene, const LineGeometry& backdrop, AssetSink& sink) {
    engine::Object* station = place(scene, nullptr, "Station Backdrop");
    buildLine(scene, backdrop, station);
    buildScenery(scene, backdrop, sink, "world/menu", station);
    camera(scene, station, "Station Camera", {-8, 4, -60}, {4, 12, 0});
    garage(scene, sink);
    buildLights(scene, sink, {0, 0, 0});
}

void buildRouteScene(engine::Scene& scene, AssetSink& sink) {
    // The downloaded route's template is placed here; it is built in world coordinates.
    place(scene, nullptr, "Route Holder");
    buildLights(scene, sink, {222.7f, 0.1f, 13532.2f});
}

}  // namespace railcab::world

#include "tools/scenegen/CabInterior.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "tools/scenegen/NightLights.h"
#include "tools/scenegen/Palette.h"

namespace railcab::world {
namespace {

// The cab's inside, in the locomotive's frame (rails at y = 0, facing +Z); it matches the body meshes of
// TrainBuilder.cpp.
struct CabShape {
    float front, back;            // z of the windscreen and of the back wall
    float floor, ceiling;         // y
    float screenBottom, screenTop;  // y of the windscreen's edges
    float halfWidth;              // inside, x
    glm::vec3 eye;                // the driver's eye, on the left of the cab
};

CabShape shapeOf(const TrainLook& look) {
    const float L = kLocomotiveLength;
    // The eye sits far enough back that the desk, the frame and the lintel show round the view.
    if (look.kind == "diesel") return {L / 2 - 1.42f, L / 2 - 5.0f, 1.35f, 4.1f, 2.7f, 3.6f, 1.42f, {-0.55f, 3.05f, L / 2 - 2.55f}};
    return {L / 2 - 0.34f, L / 2 - 3.4f, 1.35f, 4.2f, 2.8f, 3.8f, 1.42f, {-0.55f, 3.2f, L / 2 - 1.45f}};
}

const glm::vec4 kPanel{0.52f, 0.55f, 0.53f, 1};
const glm::vec4 kDesk{0.2f, 0.26f, 0.24f, 1};
const glm::vec4 kDial{0.88f, 0.88f, 0.84f, 1};
const glm::vec4 kSeat{0.3f, 0.22f, 0.16f, 1};

std::shared_ptr<engine::Mesh> interiorMesh(const CabShape& c) {
    MeshBuilder m;
    const float depth = c.front - c.back, mid = (c.front + c.back) / 2, w = c.halfWidth * 2;
    m.box({{0, c.floor - 0.05f, mid}}, {w, 0.05f, depth}, palette::kDark);                       // floor
    m.box({{0, c.ceiling, mid}}, {w, 0.05f, depth}, kPanel);                                       // ceiling
    m.box({{0, c.floor, c.back}}, {w, c.ceiling - c.floor, 0.05f}, kPanel);                        // back wall
    m.box({{0, c.screenTop, c.front - 0.04f}}, {w, c.ceiling - c.screenTop, 0.05f}, kPanel);       // above the screen
    for (float side : {-1.f, 1.f}) {
        // Below and above the side windows.
        m.box({{side * c.halfWidth, c.floor, mid}}, {0.04f, c.screenBottom - c.floor, depth}, kPanel);
        m.box({{side * c.halfWidth, c.screenTop, mid}}, {0.04f, c.ceiling - c.screenTop, depth}, kPanel);
    }
    // The windscreen frame: the two sides and a middle post.
    for (float x : {-c.halfWidth + 0.04f, 0.f, c.halfWidth - 0.04f})
        m.box({{x, c.screenBottom - 0.1f, c.front - 0.05f}}, {x == 0 ? 0.04f : 0.09f, c.screenTop - c.screenBottom + 0.2f, 0.06f},
              palette::kDark);
    // The desk under the windscreen, its dials facing the driver and the power handle beside them.
    const float deskTop = c.screenBottom - 0.12f, deskDepth = 0.6f;
    m.box({{0, c.floor, c.front - deskDepth / 2 - 0.05f}}, {w, deskTop - c.floor, deskDepth}, kDesk);
    for (int i = 0; i < 3; ++i) {
        const float x = c.eye.x - 0.35f + 0.35f * float(i);
        m.box({{x, deskTop, c.front - 0.3f}, glm::angleAxis(-0.6f, glm::vec3(1, 0, 0))}, {0.24f, 0.2f, 0.03f}, kDial);
    }
    m.cylinder({{c.eye.x + 0.55f, deskTop, c.front - 0.45f}}, 0.03f, 0.03f, 0.22f, 6, palette::kSteel);
    m.box({{c.eye.x + 0.55f, deskTop + 0.22f, c.front - 0.45f}}, {0.12f, 0.06f, 0.06f}, palette::kSignalRed);
    // The seat behind the driver.
    m.box({{c.eye.x, c.floor, c.eye.z - 0.55f}}, {0.6f, 0.5f, 0.55f}, kSeat);
    m.box({{c.eye.x, c.floor + 0.5f, c.eye.z - 0.85f}}, {0.6f, 0.7f, 0.1f}, kSeat);
    return m.finish();
}

}  // namespace

void addCabInterior(engine::Scene& s, engine::Object* locomotive, const TrainLook& look, AssetSink& sink,
                    const std::string& prefix) {
    const CabShape shape = shapeOf(look);
    engine::Object* cab = place(s, locomotive, "Cab Interior");
    addMesh(*cab, sink.mesh(prefix + "/cab.glb", interiorMesh(shape)),
            sink.material("materials/world/vertex-colour.material.json", glm::vec4(1)), false);

    // A dim lamp over the desk that comes on with the lit windows at night, so the cab is not black.
    engine::Object* lamp = place(s, cab, "Cab Lamp", {shape.eye.x + 0.4f, shape.ceiling - 0.2f, shape.front - 0.6f});
    auto* light = lamp->addComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = {1, 0.86f, 0.62f, 1};
    light->intensity = 0.6f;
    light->range = 2.6f;
    light->emissionSource = windowMaterial(sink);

    engine::Object* eye = place(s, cab, "Cab Camera", shape.eye, glm::quat(1, 0, 0, 0), "driver_cam");
    auto* camera = eye->addComponent<engine::Camera>();
    camera->nearClip = 0.05f;
    camera->farClip = 3000;
    camera->fieldOfView = 62;
    camera->depth = 1;  // over the rig's camera, should both be on for a frame
    camera->setEnabled(false);
    if (engine::Behaviour* look = addRegistered(*eye, "CameraController", {{"_lerpRate", 0.1}})) look->setEnabled(false);
}

}  // namespace railcab::world

/*
 * Gives a driving scene its movable views: components on the existing main camera, a second camera
 * for orbiting, an input object and a HUD button. addCameraRig needs "Main Camera" to be a root of
 * the scene already, with a Camera on it. bridgeCameraItem works apart from it, once per trackside
 * item.
 */
#include "tools/scenegen/CameraRig.h"

#include <sstream>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tools/scenegen/DrivingHud.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/RouteTypes.h"

namespace railcab::world {
namespace {

constexpr float kButtonSize = 80;  // as the pause button
// The pause button takes the top-right corner; the camera button stands to its left.
const engine::Vec2 kCameraButtonAt{-24 - kButtonSize - 16, -24};

engine::Object* root(engine::Scene& scene, const std::string& name) {
    // Only top-level objects are searched; a camera nested under another object is not found.
    for (engine::Object* o : scene.roots())
        if (o->name() == name) return o;
    throw std::runtime_error("the driving scene has no \"" + name + "\" for the camera rig");
}

glm::vec3 vectorValue(const ItemDef& item, const std::string& key) {
    std::istringstream in(itemValue(item, key));
    glm::vec3 v;
    char comma1 = 0, comma2 = 0;
    // "1.5,2,-3" passes, as do blanks after the commas; "1;2;3" or a missing number is reported at
    // the item's own file and line.
    if (!(in >> v.x >> comma1 >> v.y >> comma2 >> v.z) || comma1 != ',' || comma2 != ',')
        throw SourceError(item.where.file, item.where.line, key + "= takes three numbers: x,y,z");
    return v;
}

}  // namespace

void addCameraRig(engine::Scene& scene, engine::Object* hud) {
    engine::Object* main = root(scene, "Main Camera");
    // Before the level starts the rig stands at the first view's place; its start-up finds the train.
    addRegistered(*main, "CameraTransition", {{"offsetPositionSpace", "Self"}, {"lookAt", true}});
    addRegistered(*main, "CameraButtonCycle");

    engine::Object* orbit = place(scene, nullptr, "Orbit Camera", main->localPosition(), main->localRotation(),
                                  "orbit_camera_controller_tag");
    auto* camera = orbit->addComponent<engine::Camera>();
    // The same far distance keeps the scenery from being cut off differently when the view changes
    // cameras.
    camera->farClip = main->getComponent<engine::Camera>()->farClip;
    addRegistered(*orbit, "OrbitCamera");

    addRegistered(*place(scene, nullptr, "Input Manager"), "InputManager");

    engine::Button* button = hud::roundButton(scene, "Camera", hud, {1, 1}, kCameraButtonAt, kButtonSize,
                                         engine::Icon::Camera, "Camera");
    button->object().getComponent<engine::Image>()->color = {0.2f, 0.25f, 0.33f, 0.95f};
    // The press goes to the component added to the main camera above, by name, so both strings
    // must change together.
    button->onClick.push_back({main, "CameraButtonCycle", "NextView", {}});
}

void bridgeCameraItem(ItemContext& c) {
    engine::Object* o = place(c.scene, c.parent, c.name, glm::vec3(c.pose.position), glm::quat(c.pose.rotation));
    addTrigger(*o, {8, 6, 4}, {0, 3, 0});
    auto* whoosh = o->addComponent<engine::AudioSource>();
    // Otherwise the sound would start with the level instead of waiting for a train.
    whoosh->playOnAwake = false;
    glm::vec3 p = vectorValue(c.item, "camera");
    addRegistered(*o, "BridgeCameraON", {{"_bridgeCamPos", {p.x, p.y, p.z}}});
}

}  // namespace railcab::world

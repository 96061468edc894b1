#include "app/FlyCamera.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using engine::Input;
using engine::Key;
using engine::Vec3;

namespace {

// The keys the fly camera moves with; no cab control may answer them while it flies.
constexpr Key kFlyKeys[] = {Key::W, Key::A, Key::S, Key::D, Key::Q, Key::E};

void dropFlyKeys(std::vector<Key>& keys) {
    std::erase_if(keys, [](Key k) { return std::find(std::begin(kFlyKeys), std::end(kFlyKeys), k) != std::end(kFlyKeys); });
}

void releaseFlyKeys(engine::KeyMap& map) {
    for (engine::AxisBinding axis : map.axes()) {
        dropFlyKeys(axis.positiveKeys);
        dropFlyKeys(axis.negativeKeys);
        map.setAxis(std::move(axis));
    }
    for (engine::ButtonBinding button : map.buttons()) {
        dropFlyKeys(button.keys);
        map.setButton(std::move(button));
    }
}

}  // namespace

FlyCamera* FlyCamera::create(engine::Runtime& runtime) {
    releaseFlyKeys(Input::keyMap());
    engine::Object* o = runtime.persistentScene().createObject("Fly Camera");
    auto* camera = o->addComponent<engine::Camera>();
    camera->depth = 1000;  // over every camera of the scene
    camera->farClip = 6000;
    camera->nearClip = 0.5f;
    return o->addComponent<FlyCamera>();
}

void FlyCamera::takeStartPose() {
    // Start where the scene's own camera looks from, so the first picture is the one the scene intends.
    engine::Camera* own = object().getComponent<engine::Camera>();
    engine::Camera* main = nullptr;
    for (engine::Camera* c : engine::Runtime::current().activeScene().findComponents<engine::Camera>())
        if (c != own && (!main || c->object().compareTag("MainCamera"))) main = c;
    if (main) object().setPositionAndRotation(main->object().position(), main->object().rotation());
    // Level, whatever the scene's camera looks down at: W flies along the ground, not into it.
    pitch_ = 0;
    yaw_ = object().eulerAngles().y;
    placed_ = true;
}

void FlyCamera::update() {
    if (!placed_) takeStartPose();
    float dt = engine::Time::unscaledDeltaTime();

    bool looking = Input::getMouseButton(1) || Input::touchCount() == 1;
    if (looking) {
        engine::Vec2 d = Input::mouseDelta();
        yaw_ += d.x * lookSpeed;
        pitch_ = std::clamp(pitch_ - d.y * lookSpeed, -89.f, 89.f);  // pointer y grows upwards
    }
    object().setRotation(engine::math::euler(pitch_, yaw_, 0));

    Vec3 move{0};
    if (Input::getKey(Key::W)) move.z += 1;
    if (Input::getKey(Key::S)) move.z -= 1;
    if (Input::getKey(Key::D)) move.x += 1;
    if (Input::getKey(Key::A)) move.x -= 1;
    if (Input::getKey(Key::E)) move.y += 1;
    if (Input::getKey(Key::Q)) move.y -= 1;
    if (move == Vec3(0)) return;
    bool fast = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift);
    Vec3 world = object().rotation() * glm::normalize(move);
    object().setPosition(object().position() + world * speed * (fast ? 6.f : 1.f) * dt);
}

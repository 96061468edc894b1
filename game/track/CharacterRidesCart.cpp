/*
 * Moves the character's camera between its usual parent and the cart, and uses isInCart to decide
 * which inputs count. Start-up must find the camera and remember its parent and local position,
 * because leaving restores exactly those; if it finds none, the behaviour disables itself. Button
 * presses and looking around are handled per frame, while the push is applied in the physics step.
 */
#include "game/track/CharacterRidesCart.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace Oxbrin::Track {

using engine::Input;

void CharacterRidesCart::start() {
    rigidbody = object().getComponent<engine::Rigidbody>();
    if (!character) {
        engine::Camera* main = engine::Camera::main();
        auto* controller = main ? main->object().getComponentInParent<engine::CharacterController>() : nullptr;
        if (!controller) {
            engine::Log::warning("Could not find character controller and none assigned, disabling");
            setEnabled(false);
            return;
        }
        character = &controller->object();
    }
    camera = character->getComponentInChildren<engine::Camera>(true);
    if (!camera) {
        engine::Log::warning("Could not find camera in character, disabling");
        setEnabled(false);
        return;
    }
    normalCameraParent = camera->object().parent();
    normalHeadPosition = camera->object().localPosition();
    // A look behaviour of the character's own would fight the seat's; none is defined by the game itself.
    if (engine::TypeRegistry::instance().find("MouseLook"))
        camera->object().visit(true, [&](const engine::Object& o) {
            for (engine::Behaviour* b : o.getComponents<engine::Behaviour>())
                if (b->typeName() == "MouseLook") lookScripts.emplace_back(b);
            return true;
        });
}

bool CharacterRidesCart::lookingAtCart() const {
    const engine::Object& eye = camera->object();
    // Hits on the character itself are skipped because the ray starts at its own camera. Anything
    // else in front of the cart blocks boarding.
    for (const engine::RaycastHit& hit : engine::Physics::raycastAll(eye.position(), eye.forward(), enterDistance)) {
        if (hit.object == character.get()) continue;
        return hit.object == &object();  // the nearest other hit (they come sorted by distance)
    }
    return false;
}

void CharacterRidesCart::update() {
    // The state is taken before either button is checked. Both buttons default to "Fire1", so
    // without this copy the press that boards would also leave in the same frame.
    const bool riding = isInCart;
    if (!riding && !enterCartButton.empty() && Input::getButtonDown(enterCartButton) && lookingAtCart()) EnterCart();
    if (riding && !exitCartButton.empty() && Input::getButtonDown(exitCartButton)) ExitCart();
    if (!isInCart) return;
    // Pitch is kept in its own field so it can be limited to straight up and straight down. With
    // lookSpeed 10, a "Mouse Y" of 0.5 lowers the angle by 5 degrees.
    lookUpDown = std::clamp(lookUpDown - lookSpeed * Input::getAxis("Mouse Y"), -90.f, 90.f);
    engine::Object& eye = camera->object();
    const engine::Vec3 e = eye.localEulerAngles();
    eye.setLocalEulerAngles({lookUpDown, e.y + lookSpeed * Input::getAxis("Mouse X"), e.z});
}

void CharacterRidesCart::fixedUpdate() {
    if (!isInCart || !rigidbody) return;
    const float input = Input::getAxis("Vertical");
    const engine::Vec3 forward = object().forward();
    // Signed speed along the cart's forward axis. With moveSpeed 20, a cart at 20 u/s gets no more
    // forward push, but back input still slows it.
    const float s = glm::dot(forward, rigidbody->velocity());
    if ((input > 0 && s < moveSpeed) || (input < 0 && s > -moveSpeed))
        rigidbody->addForce(forward * input * moveForce, engine::ForceMode::Force);
}

void CharacterRidesCart::EnterCart() {
    if (isInCart || !camera) return;
    engine::Object& eye = camera->object();
    // The camera has to leave the character's hierarchy before the character is deactivated, or it
    // would go inactive with it.
    eye.setParent(&object(), true);
    eye.setLocalPosition(headPosition);
    eye.setLocalRotation(engine::Quat(1, 0, 0, 0));
    character->setActive(false);
    for (auto& look : lookScripts)
        if (look) look->setEnabled(false);
    isInCart = true;
}

void CharacterRidesCart::ExitCart() {
    if (!isInCart || !camera) return;
    engine::Object& eye = camera->object();
    eye.setParent(normalCameraParent.get(), true);
    eye.setLocalPosition(normalHeadPosition);
    character->setActive(true);
    for (auto& look : lookScripts)
        if (look) look->setEnabled(true);
    character->setPosition(object().position() + object().rotation() * exitOffset);
    // Stand facing where the camera looked, the camera keeping only its pitch.
    const engine::Vec3 view = eye.eulerAngles();
    eye.setLocalEulerAngles({view.x, 0, 0});
    character->setEulerAngles({0, view.y, 0});
    isInCart = false;
}

}  // namespace Oxbrin::Track

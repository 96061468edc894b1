#pragma once
// Oxbrin::Track::CharacterRidesCart — lets a walking first-person character board a cart, look around from
// its seat, push it along with the forward/back input and step off again. Pressing the enter button while
// looking at the cart (within `enterDistance`) boards: the camera moves to the seat and the character is put
// away. Pressing the exit button leaves: the character stands beside the cart facing where the camera looked.
// It works with the engine's named inputs ("Fire1", "Vertical", "Mouse X", "Mouse Y"); without them nothing
// happens. The push acts on the cart's body; the track turns it into motion along the track.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace Oxbrin::Track {

class CharacterRidesCart : public engine::Behaviour {
public:
    // --- scene ---
    engine::Ref<engine::Object> character;  // the walking character; found from the main camera when unset
    float enterDistance = 10;               // u, reach of the boarding ray
    engine::Vec3 headPosition{0, 1.5f, 0};  // camera's place in the cart's frame while riding
    engine::Vec3 exitOffset{0, 2.5f, 0};    // where the character is put on leaving, in the cart's frame
    std::string enterCartButton = "Fire1";  // empty: boarding off
    std::string exitCartButton = "Fire1";   // empty: leaving off
    float moveForce = 20;                   // force while the forward/back input is held
    float moveSpeed = 20;                   // u/s along the cart's forward axis beyond which pushing stops
    float lookSpeed = 10;                   // degrees per unit of pointer movement

    // --- found at start-up ---
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Object> normalCameraParent;
    engine::Vec3 normalHeadPosition{0};
    std::vector<engine::Ref<engine::Behaviour>> lookScripts;  // the character's own look behaviours ("MouseLook")

    // --- state ---
    bool isInCart = false;
    float lookUpDown = 0;  // degrees of camera pitch while riding

    void EnterCart();
    void ExitCart();

    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    bool lookingAtCart() const;
};

}  // namespace Oxbrin::Track

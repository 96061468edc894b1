#pragma once
// Oxbrin::Track::TrackCart — a rail vehicle held to its current track piece by joints and driven by the
// piece's force blocks. Each physics step the cart finds the curve point nearest to where it will be one step
// later (rolling onto the next or previous piece past an end), moves its invisible guide body there, turns
// the piece's `acceleration` and `brakes` blocks into forces on its own body, holds a stopped cart with a
// breakable weld and enforces the piece's end-of-line rule.
//
// Joints: the guide (object "TrackCartGuide" under the cart's parent) is locked to the piece's body, or to the
// world, at the pose set each step; the cart slides only along the guide's forward axis and keeps its rotation.
// On a piece fixed in the world the guide is a kinematic body that jumps to that pose, so only the cart's own
// joint reaches the solver.
// The brake hold is a FixedJoint on the cart, the end stop a ConfigurableJoint with its forward axis Limited.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/track/SimpleTransform.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class FixedJoint;
class Rigidbody;
}  // namespace engine

namespace Oxbrin::Track {

class Track;

class TrackCart : public engine::Behaviour {
public:
    // Force proration (current speed u/s, target speed u/s, mass kg) -> force.
    using F_msds = std::function<float(float, float, float)>;
    // The force that brings the cart from its speed to the target within one physics step.
    static const F_msds prorate;

    static constexpr float leadFactor = 1.0f;  // physics steps the cart looks ahead for its track point

    // --- fields, in declaration order ---
    engine::Ref<Track> _currentTrack;  // none = off the track
    float clearingDistance = 0;        // u; falling off a free end and the end stop
    bool prorateForces = true;         // no force beyond what reaches the target speed in one step
    bool cartReversed = false;         // the cart faces against its piece's direction
    engine::Ref<engine::Object> guide;                   // "TrackCartGuide", made on demand
    engine::Ref<engine::ConfigurableJoint> trackJoint;   // on the guide: cart to guide
    engine::Ref<engine::ConfigurableJoint> guideJoint;   // on the guide: guide to the piece's body or the world
    engine::Ref<engine::FixedJoint> brakeJoint;          // on the cart: brake hold
    engine::Ref<engine::ConfigurableJoint> endJoint;     // on the cart: end stop
    engine::Ref<engine::Rigidbody> cartRB;               // own body, taken at start-up
    engine::Ref<engine::Rigidbody> trackRB;              // body of the piece or its nearest ancestor; none in the world
    int brakesCooldown = 0;  // physics steps of suspended braking after the brake joint broke
    int _orlixCode = 0;      // 1 from ten seconds after MyInvoke: stopped non-player carts freeze

    // --- operations ---
    Track* CurrentTrack() const { return _currentTrack.get(); }
    // Leaves the old piece (events, collisions, velocity repair when leaving for none) and joins the new one.
    void SetCurrentTrack(Track* track);
    // World pose of the track under the cart at the last step, facing the way the cart faces.
    const std::optional<SimpleTransform>& LastTangent() const { return lastTangent_; }
    void RemoveFromTrack() { SetCurrentTrack(nullptr); }
    void SwitchCurrentSectionTo(Track* track) { SetCurrentTrack(track); }
    // Cart velocity relative to the track, projected on the tangent's forward axis (u/s). Uses LastTangent
    // when no tangent is given; zero off the track.
    engine::Vec3 GetVelocityOnTrack(const std::optional<SimpleTransform>& trackTangent = std::nullopt) const;
    // force (N) on the cart; its reaction on the piece's body when there is one.
    void AddForceFromTrack(const engine::Vec3& force);
    // In ten seconds (timed call "OrlixCode1") a stopped cart outside the player's train may freeze.
    void MyInvoke();
    void OrlixCode1() { _orlixCode = 1; }
    static void setAllAxies(engine::ConfigurableJoint& joint, engine::JointMotion motion);

    void start() override;
    void fixedUpdate() override;
    void onJointBreak(float breakForce) override;
    void onDisable() override;

private:
    void SetupGuide();
    void holdGuideStill();
    SimpleTransform UpdateTrackSlider();
    void RollToNextTrack(bool offEnd);
    float PushThings(const SimpleTransform& trackTangent);
    void UpdateEndStop(const SimpleTransform& trackTangent, float forwardness);
    void BlockMovement(const SimpleTransform& tangent, const engine::Vec3& point);
    void RepairVelocity(const SimpleTransform& tangent);
    engine::Routine setVelocityAtNextStep(engine::Vec3 velocity);
    void destroyGuide();
    template <class J>
    void destroyJoint(engine::Ref<J>& joint);
    std::vector<engine::Collider*> activeColliders() const;

    std::optional<SimpleTransform> lastTangent_;
    const Track* reportedPiece_ = nullptr;  // last piece whose broken curve was logged
};

}  // namespace Oxbrin::Track

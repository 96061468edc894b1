#include "game/track/TrackCart.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/Track.h"

namespace Oxbrin::Track {

using engine::JointMotion;
using engine::Vec3;

const TrackCart::F_msds TrackCart::prorate = [](float currentSpeed, float targetSpeed, float mass) {
    return (targetSpeed - currentSpeed) * mass / engine::Time::fixedDeltaTime();
};

void TrackCart::setAllAxies(engine::ConfigurableJoint& joint, JointMotion motion) { joint.setAllMotions(motion); }

void TrackCart::MyInvoke() { invoke("OrlixCode1", 10); }

// ---- changing track ----

std::vector<engine::Collider*> TrackCart::activeColliders() const {
    std::vector<engine::Collider*> out;
    for (auto* c : object().getComponentsInChildren<engine::Collider>())
        if (c->enabled()) out.push_back(c);
    return out;
}

void TrackCart::SetCurrentTrack(Track* track) {
    Track* old = CurrentTrack();
    if (old) {
        old->FireCartLeave(*this);
        for (auto* c : activeColliders()) old->ResumeCollisionsWith(*c);
    }
    if (old && !track) {
        engine::Log::info("Repair Velocity");
        if (lastTangent_) RepairVelocity(*lastTangent_);
    }
    _currentTrack = track;
    trackRB = track ? track->object().getComponentInParent<engine::Rigidbody>() : nullptr;
    if (guideJoint && guideJoint->connectedBody() != trackRB.get()) guideJoint->setConnectedBody(trackRB.get());
    holdGuideStill();
    if (track) {
        for (auto* c : activeColliders()) track->IgnoreCollisionsWith(*c);
        track->FireCartEnter(*this);
    }
    destroyJoint(brakeJoint);
    destroyJoint(endJoint);
    if (!track) destroyGuide();
}

void TrackCart::RepairVelocity(const SimpleTransform& tangent) {
    if (!trackRB || !cartRB) return;
    Vec3 v = cartRB->velocity();
    Vec3 rel = v - trackRB->getPointVelocity(tangent.position);
    Vec3 lateral = rel - engine::math::project(rel, tangent.forward());
    startRoutine(setVelocityAtNextStep(v - lateral));
}

engine::Routine TrackCart::setVelocityAtNextStep(Vec3 velocity) {
    co_await engine::nextFixedStep();
    if (cartRB) cartRB->setVelocity(velocity);
}

// ---- joints ----

void TrackCart::holdGuideStill() {
    // On a piece fixed in the world the guide only ever goes where the cart puts it each step, so it is a
    // kinematic body that jumps there: its lock to the world then costs nothing and the cart hangs on a guide
    // that no load can move (the cheap iterative solver holds that as stiffly as a direct one). On a piece
    // carried by a body the guide must pass the cart's load on to that body, so it moves under the solver.
    auto* body = guide ? guide->getComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    body->setTeleportsWhenMoved(true);
    body->setKinematic(!trackRB);
}

template <class J>
void TrackCart::destroyJoint(engine::Ref<J>& joint) {
    // At once: a joint left to the end of the frame would still act in this step's simulation.
    if (J* j = joint.get()) scene().destroyImmediate(j);
    joint.reset();
}

void TrackCart::destroyGuide() {
    if (engine::Object* g = guide.get()) scene().destroyImmediate(g);
    guide.reset();
    trackJoint.reset();
    guideJoint.reset();
}

void TrackCart::SetupGuide() {
    destroyGuide();
    engine::Object* g = scene().createObject("TrackCartGuide", object().parent());
    auto* body = g->addComponent<engine::Rigidbody>();
    body->setDrag(0);
    body->setAngularDrag(0);
    body->setUseGravity(cartRB && cartRB->useGravity());
    // As heavy as the cart: a light guide between the cart and a fixed joint lets the cart sag off the line.
    if (cartRB) body->setMass(cartRB->mass());
    guide = g;
    holdGuideStill();

    SimpleTransform::Of(CurrentTrack()->object()).ApplyTo(*g);
    auto* toTrack = g->addComponent<engine::ConfigurableJoint>();
    setAllAxies(*toTrack, JointMotion::Locked);
    toTrack->swapBodies = true;
    toTrack->setConnectedBody(trackRB.get());
    guideJoint = toTrack;

    SimpleTransform::Of(object()).ApplyTo(*g);
    auto* toCart = g->addComponent<engine::ConfigurableJoint>();
    setAllAxies(*toCart, JointMotion::Locked);
    // The joint measures its angles as Euler angles whose middle one is singular at 90 degrees. Yaw is the
    // turn a cart can make against its guide (a kinked join, a piece swung under it), so the joint frame puts
    // up on joint X and forward on joint Y: yaw is then the first angle, and only a 90 degree roll, which no
    // track gives, would be singular. The cart slides along joint Y, the guide's forward axis.
    toCart->axis = engine::math::kUp;
    toCart->secondaryAxis = engine::math::kForward;
    toCart->yMotion = JointMotion::Free;
    toCart->anchor = Vec3(0);
    toCart->setConnectedBody(cartRB.get());
    trackJoint = toCart;
}

// ---- the physics step ----

void TrackCart::start() {
    cartRB = object().getComponent<engine::Rigidbody>();
    SetCurrentTrack(CurrentTrack());
    _orlixCode = 0;
}

void TrackCart::fixedUpdate() {
    engine::Object* parent = object().parent();
    if (parent && !parent->compareTag("player_train") && _orlixCode == 1 && cartRB && cartRB->speed() < 2) {
        cartRB->setKinematic(true);
        setEnabled(false);
        engine::Log::info("Track Cart Active false in Track Cart Script");
    }
    if (brakesCooldown > 0) --brakesCooldown;
    // A frozen cart keeps no guide or joints: disabling it has just removed them.
    if (!CurrentTrack() || !enabled() || !cartRB) return;
    // A kinematic cart (a train frozen after a crash) rides on nothing: a guide kept meanwhile holds a stale
    // pose and throws the cart off once it moves again. A fresh guide is made when it does.
    if (cartRB->isKinematic()) {
        if (guide) destroyGuide();
        return;
    }
    try {
        if (!guide) SetupGuide();
        lastTangent_ = UpdateTrackSlider();
        float forwardness = PushThings(*lastTangent_);
        UpdateEndStop(*lastTangent_, forwardness);
        reportedPiece_ = nullptr;
    } catch (const ArgumentOutOfRange& e) {
        // The step is abandoned; the piece's content must be fixed. Reported once per piece.
        if (reportedPiece_ != CurrentTrack())
            engine::Log::error("Track cart " + object().name() + " on " +
                               (CurrentTrack() ? CurrentTrack()->object().name() : std::string("no piece")) + ": " +
                               e.paramName() + ": " + e.what());
        reportedPiece_ = CurrentTrack();
    }
}

namespace {

// Pieces of no length in a row that a cart steps over in one step; a longer run is treated as a free end.
constexpr int kMaxPointRun = 4;

// How far (u) `p` lies past the piece's end (offEnd) or before its start, along the track there.
float pastEnd(const Track& piece, const Vec3& p, bool offEnd) {
    SimpleTransform at = offEnd ? piece.TrackAbsoluteEnd() : piece.TrackAbsoluteStart();
    float d = glm::dot(p - at.position, at.forward());
    return offEnd ? d : -d;
}

// The neighbour of a piece of no length on the far side from `from`.
Track* across(const Track& point, const Track* from) {
    return point.PrevTrack() == from ? point.NextTrack() : point.PrevTrack();
}

// Whether a cart leaving `from` for `next` can ride on: a run of pieces of no length that leads nowhere
// counts as a free end, so a cart is not passed back and forth over it.
bool leadsOn(const Track* from, const Track* next) {
    for (int i = 0; next && i < kMaxPointRun; ++i) {
        if (!next->IsPoint()) return true;
        const Track* beyond = across(*next, from);
        from = next;
        next = beyond;
    }
    return false;
}

}  // namespace

SimpleTransform TrackCart::UpdateTrackSlider() {
    Vec3 position = object().position();
    Vec3 velocity = cartRB->velocity();
    Vec3 predicted = position + velocity * leadFactor * engine::Time::fixedDeltaTime();
    Track* piece = CurrentTrack();
    Track* from = nullptr;  // the piece the cart came from in this step
    bool rolled = false;
    float f = 0;
    for (int points = 0;;) {
        if (piece->IsPoint() && points < kMaxPointRun) {
            // A piece of no length has no curve to follow: the cart goes on to the neighbour on the far side
            // from where it came, or the way it moves (faces, at rest) when it was put on the piece.
            bool offEnd = from ? piece->PrevTrack() == from : (glm::dot(velocity, piece->TrackAbsoluteStart().forward()) > 0 ||
                                                              (glm::dot(velocity, velocity) == 0 && !cartReversed));
            if (!(offEnd ? piece->NextTrack() : piece->PrevTrack())) offEnd = !offEnd;
            if (offEnd ? piece->NextTrack() : piece->PrevTrack()) {
                from = piece;
                RollToNextTrack(offEnd);
                piece = CurrentTrack();
                ++points;
                continue;
            }
        }
        f = piece->Curve().GetFraction(piece->ToLocal(predicted));
        // A point within the joins' tolerance of an end belongs to this piece as much as to the next: rolling
        // only beyond it keeps a cart at rest on a join on one piece.
        if (f < 0) {
            if (!rolled && piece->PrevTrack() && leadsOn(piece, piece->PrevTrack()) &&
                pastEnd(*piece, predicted, false) > Track::connectTolerance) {
                from = piece;
                RollToNextTrack(false);
                piece = CurrentTrack();
                rolled = true;
                continue;
            }
            f = 0;
            if (!piece->PrevTrack() && piece->outOfTrack == Track::EndOfLineBehavior::FallOffTrack &&
                glm::distance(piece->TrackAbsoluteStart().position, position) >= clearingDistance)
                SetCurrentTrack(nullptr);
        } else if (f > 1) {
            if (!rolled && piece->NextTrack() && leadsOn(piece, piece->NextTrack()) &&
                pastEnd(*piece, predicted, true) > Track::connectTolerance) {
                from = piece;
                RollToNextTrack(true);
                piece = CurrentTrack();
                rolled = true;
                continue;
            }
            f = 1;
            if (!piece->NextTrack() && piece->outOfTrack == Track::EndOfLineBehavior::FallOffTrack &&
                glm::distance(piece->TrackAbsoluteEnd().position, position) >= clearingDistance)
                SetCurrentTrack(nullptr);
        }
        break;
    }

    SimpleTransform tangent = piece->TrackAbsoluteStart() * piece->Curve().GetPointAt(f);
    if (cartReversed) tangent.AboutFace();

    if (trackJoint && guideJoint && guide) {
        // Re-assigning the connected body re-captures the locked pose at the guide's new place.
        engine::Rigidbody* remembered = guideJoint->connectedBody();
        guideJoint->setConnectedBody(remembered ? nullptr : cartRB.get());
        tangent.ApplyTo(*guide);
        guideJoint->setConnectedBody(remembered);
    }
    return tangent;
}

void TrackCart::RollToNextTrack(bool offEnd) {
    Track* current = CurrentTrack();
    Track* next = offEnd ? current->NextTrack() : current->PrevTrack();
    if (current && next) {
        SimpleTransform join = offEnd ? current->TrackAbsoluteEnd() : current->TrackAbsoluteStart();
        // End into start or start into end keeps the cart's sense; the other two joins reverse it. A piece of
        // no length has its start on its end, so its links say which end the cart comes in by.
        bool intoStart = next->IsPoint() ? next->PrevTrack() == current : next->IsStartNearest(join.position);
        if (intoStart != offEnd) cartReversed = !cartReversed;
    }
    SetCurrentTrack(next);
}

float TrackCart::PushThings(const SimpleTransform& trackTangent) {
    Track* piece = CurrentTrack();
    if (!piece) return 0;
    Vec3 v = GetVelocityOnTrack(trackTangent);
    Vec3 fwd = trackTangent.forward();
    float forwardness = glm::dot(v, fwd);
    if (cartReversed) forwardness = -forwardness;
    float speed = glm::length(v);

    if (!piece->brakes) {
        engine::Log::warning("No brakes object " + piece->object().name());
        return forwardness;
    }
    const Track::SpeedAndForce& brakes = *piece->brakes;
    int b = brakes.IsActive(forwardness);
    int a = piece->acceleration ? piece->acceleration->IsActive(forwardness) : 0;
    bool prorated = false;
    float mass = cartRB->mass();

    if (b != 0 && speed > brakes.targetSpeed) {
        float force = -brakes.maxForce;
        if (prorateForces) {
            float p = prorate(speed, brakes.targetSpeed, mass);
            if (p > force) {
                force = p;
                prorated = true;
            }
        }
        if (brakesCooldown == 0 && speed > 0) AddForceFromTrack(v / speed * force);
    } else if (a != 0 && speed < piece->acceleration->targetSpeed) {
        const Track::SpeedAndForce& drive = *piece->acceleration;
        float force = drive.maxForce;
        if (prorateForces) force = std::min(force, prorate(speed, drive.targetSpeed, mass));
        Vec3 along = fwd * float(a);
        AddForceFromTrack((cartReversed ? -along : along) * force);
    }

    if (brakesCooldown == 0 && b != 0 && brakes.targetSpeed == 0) {
        if ((prorated || std::fabs(forwardness) < 0.006f) && !brakeJoint) {
            auto* hold = object().addComponent<engine::FixedJoint>();
            hold->setConnectedBody(trackRB.get());
            hold->breakForce = brakes.maxForce;
            brakeJoint = hold;
        }
    } else {
        destroyJoint(brakeJoint);
    }
    return forwardness;
}

void TrackCart::UpdateEndStop(const SimpleTransform& trackTangent, float forwardness) {
    Track* piece = CurrentTrack();
    if (!piece || piece->outOfTrack != Track::EndOfLineBehavior::EndStop) {
        destroyJoint(endJoint);
        return;
    }
    // The stop is placed by the piece's own direction, so a reversed cart stops on the track side as well.
    SimpleTransform along = cartReversed ? trackTangent.AboutFaced() : trackTangent;
    Vec3 position = object().position();
    float reach = 2 * clearingDistance;
    if (forwardness > 0 && !piece->NextTrack()) {
        Vec3 end = piece->TrackAbsoluteEnd().position;
        if (glm::distance(position, end) < reach) return BlockMovement(along, end);
    } else if (forwardness < 0 && !piece->PrevTrack()) {
        Vec3 start = piece->TrackAbsoluteStart().position;
        if (glm::distance(position, start) < reach) return BlockMovement(along.AboutFaced(), start);
    }
    destroyJoint(endJoint);
}

void TrackCart::BlockMovement(const SimpleTransform& tangent, const Vec3& point) {
    if (!endJoint) {
        auto* stop = object().addComponent<engine::ConfigurableJoint>();
        setAllAxies(*stop, JointMotion::Free);
        stop->zMotion = JointMotion::Limited;
        stop->setConnectedBody(trackRB.get());
        stop->axis = Vec3(1, 0, 0);
        stop->secondaryAxis = Vec3(0, 1, 0);
        stop->autoConfigureConnectedAnchor = false;
        stop->anchor = Vec3(0);
        stop->linearLimit = clearingDistance;
        endJoint = stop;
    }
    Vec3 anchor = point + tangent.backward() * 2.0f * clearingDistance;
    endJoint->connectedAnchor = trackRB ? trackRB->object().inverseTransformPoint(anchor) : anchor;
}

// ---- forces and velocities ----

Vec3 TrackCart::GetVelocityOnTrack(const std::optional<SimpleTransform>& trackTangent) const {
    const std::optional<SimpleTransform>& tangent = trackTangent ? trackTangent : lastTangent_;
    if (!CurrentTrack() || !tangent || !cartRB) return Vec3(0);
    Vec3 rel = cartRB->velocity();
    if (trackRB) rel -= trackRB->getPointVelocity(tangent->position);
    return engine::math::project(rel, tangent->forward());
}

void TrackCart::AddForceFromTrack(const Vec3& force) {
    if (cartRB) cartRB->addForce(force, engine::ForceMode::Force);
    if (trackRB) trackRB->addForceAtPosition(-force, object().position(), engine::ForceMode::Force);
}

// ---- other events ----

void TrackCart::onJointBreak(float) {
    brakesCooldown = 2;
    // The broken weld is gone from the simulation; drop it so the hold can be rebuilt.
    if (brakeJoint && !brakeJoint->isBuilt()) brakeJoint.reset();
}

void TrackCart::onDisable() {
    destroyGuide();
    destroyJoint(endJoint);
    destroyJoint(brakeJoint);
}

}  // namespace Oxbrin::Track

/*
 * Keeps the object tree, its poses and the activation of attached behaviours consistent with each
 * other. Only local poses are stored; world values are worked out by walking up the parents on
 * each request. Pose setters end in markTransformChanged, which takes a fresh version number and
 * tells watching behaviours in the subtree. Changes to the active flag or the parent compare the
 * effective active state before and after, and run lifecycle hooks down the tree only when it
 * differs. Reparenting must also move the subtree's watcher count from the old ancestors to the
 * new ones.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// One counter for every object of every scene, so versions only ever grow, even across scene moves.
unsigned nextTransformVersion() {
    static std::atomic<unsigned> counter{1};
    return ++counter;
}
}  // namespace

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    localVersion_ = nextTransformVersion();
}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    // Objects in a template holder scene count as inactive whatever their own flags say.
    if (scene_->isTemplateHolder()) return false;
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Switching the flag under an inactive ancestor leaves the effective state false both times,
    // so no hooks run.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

void Object::propagateActivation(bool becameActive) {
    // Walk a snapshot: hooks may add children or components.
    std::vector<std::shared_ptr<Behaviour>> behaviours = components_;
    for (auto& b : behaviours) {
        if (b->isDestroyed()) continue;
        if (becameActive) {
            // While the scene suspends waking, activation runs no hooks here, yet the walk still
            // goes on to the children.
            if (scene_->awakeSuspended()) continue;
            b->runAwake();
            b->runEnable();
        } else {
            b->runDisable();
            // Routines are stopped here, after the disable step, because this path means the
            // object itself went inactive, not just the behaviour.
            scene_->stopRoutines(*b);
        }
    }
    std::vector<Object*> kids = children_;
    for (Object* c : kids)
        if (c->activeSelf_ && !c->isDestroyed()) c->propagateActivation(becameActive);
}

// ---------------------------------------------------------------- hierarchy

Object* Object::child(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index];
}

int Object::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return int(it - parent_->children_.begin());
    }
    return scene_->rootIndex(this);
}

void Object::setSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::find(v.begin(), v.end(), this));
        // The index counts places after this object has been taken out: in A, B, C, moving A to 1
        // gives B, A, C. The upper bound is the shortened size, which means last.
        index = std::clamp(index, 0, int(v.size()));
        v.insert(v.begin() + index, this);
    } else {
        scene_->removeRoot(this);
        scene_->addRoot(this, index);
    }
    scene_->hierarchyChanged();
}

// Under a parent, the oversized index is clamped to the end of the list.
void Object::setAsLastSibling() { setSiblingIndex(1 << 30); }

void Object::detachFromParent() {
    // Must run while parent_ still points at the old parent, since the old ancestors are found
    // through it.
    shiftAncestorsWatched(-watchedBelow_);
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_ = nullptr;
    } else {
        scene_->removeRoot(this);
    }
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf is also true for the object itself, so self-parenting is refused too. Either case
    // would form a loop, and the walks up the parents would not end.
    if (parent && parent->isChildOf(*this)) {
        Log::warning("setParent: \"" + name_ + "\" cannot become a child of its own descendant");
        return;
    }
    assert((!parent || &parent->scene() == scene_) && "setParent across scenes: move the object first");
    // World values and the active state depend on the parent chain, so they are read before the
    // link changes.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = activeInHierarchy();

    detachFromParent();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->addRoot(this);
    // Counterpart of the subtraction in detachFromParent, now applied to the new ancestors.
    shiftAncestorsWatched(watchedBelow_);
    scene_->hierarchyChanged();

    if (worldPositionStays) {
        if (parent) {
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            Vec3 ps = parent->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis of zero
            // scale cannot be undone, so that component becomes 0.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
            localPosition_ = parent->inverseTransformPoint(worldPos);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the world pose is kept: leaving a parent with a high version for one with a
    // low version would otherwise make transformVersion() go down.
    markTransformChanged();

    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) propagateActivation(nowActive);
}

Object* Object::findChild(const std::string& name) const {
    for (Object* c : children_) {
        if (c->name_ == name) return c;
        if (Object* f = c->findChild(name)) return f;
    }
    return nullptr;
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Object::moveToScene(Scene& scene) {
    // Only the scene pointers of the subtree change here; parent links and root lists are left
    // alone.
    scene_ = &scene;
    for (Object* c : children_) c->moveToScene(scene);
}

// ---------------------------------------------------------------- transform

void Object::markTransformChanged() {
    localVersion_ = nextTransformVersion();
    if (watchedBelow_ > 0) notifyWatchers();
}

void Object::addWatchers(int count) {
    // watchedBelow_ includes the object's own watchers, so both counts move together before the
    // ancestors are adjusted.
    watchers_ += count;
    watchedBelow_ += count;
    shiftAncestorsWatched(count);
}

void Object::shiftAncestorsWatched(int count) {
    if (count == 0) return;
    for (Object* o = parent_; o; o = o->parent_) o->watchedBelow_ += count;
}

// Follows only branches with a nonzero count. It iterates the live lists, not snapshots as
// propagateActivation does, so a hook must not add or remove components or children here.
void Object::notifyWatchers() {
    if (watchers_ > 0)
        for (auto& b : components_)
            if (b->watching_) b->onTransformChanged();
    for (Object* c : children_)
        if (c->watchedBelow_ > 0) c->notifyWatchers();
}

unsigned Object::transformVersion() const {
    // The global counter makes the latest change in the chain the maximum: with 5 here and 9 on
    // the parent the result is 9, and a later move of either exceeds both.
    unsigned v = localVersion_;
    for (const Object* o = parent_; o; o = o->parent_) v = std::max(v, o->localVersion_);
    return v;
}

void Object::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markTransformChanged();
}

void Object::setLocalRotation(const Quat& q) {
    localRotation_ = q;
    markTransformChanged();
}

void Object::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markTransformChanged();
}

Vec3 Object::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Object::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markTransformChanged();
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Object::setRotation(const Quat& q) {
    // Solves parent rotation * local = q for local; normalising keeps rounding error from building
    // up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    markTransformChanged();
}

void Object::setPositionAndRotation(const Vec3& p, const Quat& q) {
    // Each call marks a change, so watchers hear twice, the first time with the new position and
    // the old rotation.
    setPosition(p);
    setRotation(q);
}

Vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Mat4 Object::localToWorld() const {
    Mat4 local = math::trs(localPosition_, localRotation_, localScale_);
    // The full matrix product can contain shear when a rotated child sits under a non-uniform
    // scale. transformPoint() uses the component-wise lossy scale instead, so the two can differ
    // in that case.
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 Object::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Object::transformPoint(const Vec3& p) const {
    return position() + rotation() * (lossyScale() * p);
}

Vec3 Object::inverseTransformPoint(const Vec3& p) const {
    Vec3 s = lossyScale();
    // Undoes transformPoint in reverse order: position, then rotation, then scale. An axis with
    // zero scale yields 0 in place of a division by zero.
    Vec3 local = glm::inverse(rotation()) * (p - position());
    return Vec3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0);
}

Vec3 Object::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Object::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Object::transformVector(const Vec3& v) const { return rotation() * (lossyScale() * v); }

Vec3 Object::inverseTransformVector(const Vec3& v) const {
    Vec3 s = lossyScale();
    Vec3 local = glm::inverse(rotation()) * v;
    return Vec3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0);
}

// Multiplying on the right applies the turn in the object's own frame; on the left it would turn
// about the parent's axes.
void Object::rotate(const Vec3& eulerDegrees) { setLocalRotation(localRotation_ * math::euler(eulerDegrees)); }

void Object::lookAt(const Vec3& worldTarget, const Vec3& up) {
    // A target at the object's own position gives a zero direction, for which lookRotation returns
    // the identity.
    setRotation(math::lookRotation(worldTarget - position(), up));
}

// ---------------------------------------------------------------- behaviours

bool Object::isGone(const Behaviour& b) { return b.isDestroyed(); }

Behaviour* Object::attach(std::shared_ptr<Behaviour> behaviour) {
    Behaviour* raw = behaviour.get();
    // The owner must be set before the hooks run, since object() and scene() dereference it.
    raw->object_ = this;
    components_.push_back(std::move(behaviour));
    scene_->hierarchyChanged();
    // If this is skipped for an inactive object, propagateActivation runs the same two steps once
    // the object becomes active.
    if (!scene_->awakeSuspended() && activeInHierarchy()) {
        raw->runAwake();
        raw->runEnable();
    }
    return raw;
}

}  // namespace engine

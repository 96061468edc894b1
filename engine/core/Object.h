#pragma once
// engine::Object — a scene object: name, tag, layer, active flag, place in the hierarchy, transform, and the
// behaviours attached to it. Objects are created by a Scene (Scene::createObject, loading, instantiate) and
// owned by it; everything else holds them by Ref<Object> or by a pointer valid for the current call.
//
// Transform: local position, rotation and scale relative to the parent; world values are derived on demand.
// World scale ("lossy scale") is the component-wise product of the local scales up the chain.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Scene;

class Object final : public detail::Trackable {
public:
    // Use Scene::createObject; the constructor is public only for make_shared.
    Object(Scene& scene, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // --- identity ---
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    Scene& scene() const { return *scene_; }

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active (and it is not a template).
    bool activeInHierarchy() const;
    // Activating calls wake-up (first time) and on-enable on the enabled behaviours of every object that becomes
    // active in hierarchy, parents before children; deactivating calls on-disable and stops their routines.
    void setActive(bool active);

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr = scene root), as its last child. With worldPositionStays the
    // world pose is kept and the local pose recomputed; otherwise the local pose is kept.
    void setParent(Object* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Object* child(int index) const;  // nullptr when out of range
    const std::vector<Object*>& children() const { return children_; }
    int siblingIndex() const;
    // Moves this object to `index` among its siblings (clamped); the others keep their order.
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    // First descendant (depth first, hierarchy order) with this name; the object itself is not tested.
    Object* findChild(const std::string& name) const;
    bool isChildOf(const Object& ancestor) const;  // true also for the object itself
    Object* root();

    // --- transform (local) ---
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }

    // --- transform (world) ---
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    // Points include position, rotation and scale; directions only rotation; vectors rotation and scale.
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;
    Vec3 inverseTransformVector(const Vec3& v) const;
    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    void rotate(const Vec3& eulerDegrees);  // about the object's own axes
    void lookAt(const Vec3& worldTarget, const Vec3& up = math::kUp);
    // Bumped by every change of this object's or an ancestor's pose; lets caches (renderer, physics) skip work.
    unsigned transformVersion() const;

    // --- behaviours ---
    // Adds a behaviour; wake-up runs at once if the object is active in hierarchy (else at first activation),
    // then on-enable; start-up runs before its first per-frame or physics-step call.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto b = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        attach(std::move(b));
        return raw;
    }
    // Adds a behaviour made elsewhere (the type registry's factories use this).
    Behaviour* addComponent(std::shared_ptr<Behaviour> behaviour) { return attach(std::move(behaviour)); }

    template <class T>
    T* getComponent() const {
        for (auto& b : components_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !isGone(*b)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& b : components_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !isGone(*b)) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first in hierarchy order. Inactive objects are skipped unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const Object& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const Object& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Behaviour>>& components() const { return components_; }

    // Depth-first walk over this object and its descendants in hierarchy order. `fn` returns false to stop.
    // Inactive subtrees are skipped unless includeInactive. Returns false when stopped.
    template <class Fn>
    bool visit(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(*this)) return false;
        for (Object* c : children_)
            if (!c->visit(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Behaviour;
    friend class Runtime;

    Behaviour* attach(std::shared_ptr<Behaviour> behaviour);
    static bool isGone(const Behaviour& b);
    void markTransformChanged();
    // Pose watchers (Behaviour::watchTransform): counted here and in every ancestor's subtree count, so that a
    // move visits only the branches below that hold one.
    void addWatchers(int count);
    void shiftAncestorsWatched(int count);
    void notifyWatchers();
    void propagateActivation(bool becameActive);
    void detachFromParent();
    void moveToScene(Scene& scene);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool dontDestroyOnLoad_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::shared_ptr<Behaviour>> components_;

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    unsigned localVersion_ = 1;
    int watchers_ = 0;       // behaviours of this object watching its pose
    int watchedBelow_ = 0;   // watchers in this object's subtree, itself included
};

}  // namespace engine

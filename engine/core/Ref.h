#pragma once
// Ref<T>: a weak reference to an object or component that reads as null once its target is destroyed
// (by destroy() at the end of the frame, or by destroyImmediate() at once). Fields that point at other
// objects or components are Refs, never raw pointers, so a destroyed target can never be reached.
#include <memory>
#include <type_traits>

namespace engine {

class Object;
class Behaviour;

namespace detail {
// Both Object and Behaviour derive from this, so a Ref can be made from a plain pointer.
class Trackable : public std::enable_shared_from_this<Trackable> {
public:
    virtual ~Trackable() = default;
    // True once the target was destroyed; Refs then read as null even before the memory is released.
    bool isDestroyed() const { return destroyed_; }

protected:
    void markDestroyed() { destroyed_ = true; }

private:
    bool destroyed_ = false;
};
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, as with pointers
        if (!target) return;
        ptr_ = std::static_pointer_cast<T>(static_cast<detail::Trackable*>(target)->shared_from_this());
        raw_ = target;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or nullptr when none was set or it has been destroyed.
    T* get() const {
        // Asking whether the owner still holds it is a plain read, where taking a share would be two atomic
        // updates; everything runs on the main thread, so the answer holds for the caller's use.
        if (!raw_ || ptr_.expired() || static_cast<const detail::Trackable*>(raw_)->isDestroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }

private:
    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;  // read only while ptr_ says its target lives
};

}  // namespace engine

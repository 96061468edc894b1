#pragma once
// Resumable routines on C++20 coroutines. A behaviour member returning engine::Routine may co_await:
//   co_await engine::nextFrame();        resumes in the next frame, after update()
//   co_await engine::seconds(2.5f);      after 2.5 s of scaled time (never while the time scale is 0)
//   co_await engine::realSeconds(1);     after 1 s of real time, whatever the time scale
//   co_await engine::nextFixedStep();    at the next physics step, after fixedUpdate(), before the world steps
//   co_await engine::endOfFrame();       at the end of this frame, after rendering
//   co_await engine::until([&]{ ... });  checked once per frame after update(); resumes when true
// Start one with Behaviour::startRoutine(makeIt()); it runs to its first co_await inside that call.
// GCC 12 destroys a temporary of a co_await expression twice: an until() whose condition captures anything
// with a destructor (a shared_ptr, a string) must be awaited as a named local,
//   auto ready = engine::until([request] { ... });  co_await ready;
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, FixedStep, EndOfFrame, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    float seconds = 0;           // for the two timed kinds: how long to wait
    std::function<bool()> condition;  // for Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done() || handle_.promise().error; }
    // Runs to the next co_await (or the end). A routine that throws logs the error and ends.
    void resume();
    const RoutineWait& wait() const { return handle_.promise().wait; }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
inline detail::WaitAwaiter seconds(float s) { return {{WaitKind::ScaledSeconds, s, {}}}; }
inline detail::WaitAwaiter realSeconds(float s) { return {{WaitKind::RealSeconds, s, {}}}; }
inline detail::WaitAwaiter nextFixedStep() { return {{WaitKind::FixedStep, 0, {}}}; }
inline detail::WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
inline detail::WaitAwaiter until(std::function<bool()> condition) {
    return {{WaitKind::Until, 0, std::move(condition)}};
}

// A running routine as the scheduler keeps it.
struct RoutineState {
    Routine routine;
    Behaviour* owner = nullptr;
    double resumeAt = 0;       // clock value (scaled or real, by the wait kind) at which a timed wait ends
    long suspendedFrame = 0;   // frame in which it last suspended: next-frame waits resume in a later one
    long suspendedStep = 0;    // physics step count at which it last suspended
    bool stopped = false;
};

// What startRoutine returns: lets the owner stop it or ask whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->stopped && !s->routine.done();
    }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

}  // namespace engine

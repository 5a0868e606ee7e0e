#pragma once
// Timed routines as C++20 coroutines. A routine runs synchronously up to its first co_await, then
// the engine resumes it in the frame phase its wait names. Frames come from a small pool, so
// routines started during play do not allocate once the pool has warmed up.
#include <coroutine>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace holdrun {

class Behaviour;

enum class ERoutineWait { None, Seconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Condition };

// A condition a routine waits on, by reference: the callable itself lives in the waiting
// routine's frame (inside its awaiter), so a wait allocates nothing.
class RoutineCondition {
  public:
    RoutineCondition() = default;
    template <class F>
    requires(!std::is_same_v<std::remove_cv_t<F>, RoutineCondition>) explicit RoutineCondition(F& callable)
        : target(&callable), test([](void* f) { return static_cast<bool>((*static_cast<F*>(f))()); }) {}
    explicit operator bool() const { return test != nullptr; }
    bool operator()() const { return test(target); }

  private:
    void* target = nullptr;
    bool (*test)(void*) = nullptr;
};

struct RoutineFramePool {
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size) noexcept;
};

class Routine {
  public:
    struct promise_type {
        ERoutineWait wait = ERoutineWait::None;
        TimeTicks until = 0;  // game or real time, by the wait
        RoutineCondition condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept {
            RoutineFramePool::Release(p, size);
        }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    HandleType Release() { return std::exchange(handle, {}); }

  private:
    HandleType handle;
};

namespace detail {
struct WaitAwaiter {
    ERoutineWait kind;
    float amount = 0.0f;
    RoutineCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h);
    void await_resume() const noexcept {}
};

// Holds the condition while the routine waits: it is a temporary of the co_await, kept in the
// routine's frame until the wait is over.
template <class F>
struct ConditionAwaiter {
    F condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) {
        auto& p = h.promise();
        p.wait = ERoutineWait::Condition;
        p.condition = RoutineCondition(condition);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (scaled by the time scale).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {ERoutineWait::Seconds, seconds, {}};
}
// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {ERoutineWait::RealSeconds, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {ERoutineWait::NextFrame, 0.0f, {}};
}
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return {ERoutineWait::EndOfFrame, 0.0f, {}};
}
inline detail::WaitAwaiter WaitForPhysicsStep() {
    return {ERoutineWait::PhysicsStep, 0.0f, {}};
}
// Waits until `condition()` is true, tested once a frame from the next one on.
template <class F>
detail::ConditionAwaiter<std::decay_t<F>> WaitUntil(F&& condition) {
    return {std::forward<F>(condition)};
}
// Forwards another routine's wait (the condition stays in that routine's frame).
inline detail::WaitAwaiter WaitUntil(RoutineCondition condition) {
    return {ERoutineWait::Condition, 0.0f, condition};
}

}  // namespace holdrun

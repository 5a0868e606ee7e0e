#pragma once
// Timed routines as C++20 coroutines. A routine runs synchronously up to its first co_await, then
// the engine resumes it in the frame phase its wait names. Frames come from a small pool, so
// routines started during play do not allocate once the pool has warmed up.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace holdrun {

class Behaviour;

enum class ERoutineWait { None, Seconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Condition };

struct RoutineFramePool {
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size) noexcept;
};

class Routine {
  public:
    struct promise_type {
        ERoutineWait wait = ERoutineWait::None;
        TimeTicks until = 0;  // game or real time, by the wait
        std::function<bool()> condition;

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
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h);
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
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {ERoutineWait::Condition, 0.0f, std::move(condition)};
}

}  // namespace holdrun

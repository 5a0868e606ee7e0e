#pragma once
// Frame time as the game reads it. The engine writes it; inside a physics step deltaTime is the step.
// Time is kept as whole nanoseconds and whole frames and steps; the float seconds are derived from
// those totals, so they never drift however long the game runs.
#include <cstdint>

namespace holdrun {

using TimeTicks = int64_t;  // nanoseconds

// The integer clock of the frame: totals, the frame's deltas and the physics accumulator.
struct FrameClock {
    static constexpr int kMaxStepsPerFrame = 16;

    TimeTicks realTotal = 0;
    TimeTicks scaledTotal = 0;
    TimeTicks realDelta = 0;
    TimeTicks scaledDelta = 0;
    TimeTicks accumulator = 0;
    int64_t frames = 0;
    int64_t physicsSteps = 0;

    // One frame of `real` ticks at time scale `scale`; a scale of 0 (or less) feeds no physics.
    void BeginFrame(TimeTicks real, float scale);
    // The physics steps of `step` ticks due this frame (at most kMaxStepsPerFrame; a backlog
    // beyond that is dropped, so a long hitch does not run hundreds of steps later).
    int TakeSteps(TimeTicks step);
};

class Time {
  public:
    static constexpr TimeTicks kTicksPerSecond = 1'000'000'000;
    // Non-finite and negative seconds give 0.
    static TimeTicks ToTicks(double seconds);
    static double ToSeconds(TimeTicks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

    static float deltaTime() { return inFixed ? fixedDelta : scaledDelta; }
    static float unscaledDeltaTime() { return realDelta; }
    static float time() { return scaledTime; }
    static float unscaledTime() { return realTime; }
    static float timeScale() { return scale; }
    static float fixedDeltaTime() { return fixedDelta; }
    static int64_t frameCount() { return clock.frames; }
    static int targetFrameRate() { return targetFps; }

    // The exact totals, for code that measures or waits over long spans.
    static TimeTicks timeTicks() { return clock.scaledTotal; }
    static TimeTicks unscaledTimeTicks() { return clock.realTotal; }
    static TimeTicks fixedDeltaTicks() { return fixedStep; }
    static int64_t physicsStepCount() { return clock.physicsSteps; }

    static void SetTimeScale(float s);
    static void SetFixedDeltaTime(float seconds);
    static void SetTargetFrameRate(int fps) { targetFps = fps; }

  private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(TimeTicks real);

    static inline FrameClock clock;
    static inline float scaledDelta = 0.0f;
    static inline float realDelta = 0.0f;
    static inline float scaledTime = 0.0f;
    static inline float realTime = 0.0f;
    static inline float scale = 1.0f;
    static inline float fixedDelta = 0.02f;
    static inline TimeTicks fixedStep = 20'000'000;
    static inline int targetFps = -1;
    static inline bool inFixed = false;
};

}  // namespace holdrun

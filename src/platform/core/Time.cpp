/*
 * Turns the real length of a frame into whole-tick totals and works out how many physics steps it
 * owes. FrameClock::BeginFrame feeds the accumulator and TakeSteps drains it, so they must run in
 * that order. The float seconds are then derived again from the totals.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace holdrun {
namespace {

constexpr double kMaxSeconds = 1e9;  // keeps every conversion well inside 64 bits
constexpr float kMaxTimeScale = 100.0f;
constexpr TimeTicks kMinFixedStep = 100'000;
// A frame that is a rounding error short of a step still takes it (1/50 s frames, 0.02 s steps).
constexpr TimeTicks kStepTolerance = 1'000;

}  // namespace

void FrameClock::BeginFrame(TimeTicks real, float scale) {
    realDelta = std::max<TimeTicks>(real, 0);
    const double scaled = static_cast<double>(realDelta) * std::clamp(scale, 0.0f, kMaxTimeScale);
    scaledDelta = std::llround(scaled);
    realTotal += realDelta;
    scaledTotal += scaledDelta;
    ++frames;
    if (scale > 0.0f) accumulator += scaledDelta;
}

int FrameClock::TakeSteps(TimeTicks step) {
    // A frame in which no game time passed takes no step, whatever is left in the accumulator.
    if (scaledDelta <= 0) return 0;
    step = std::max(step, kMinFixedStep);
    int steps = 0;
    // With steps of 20,000,000 ticks, a frame of 19,999,999 still takes one. The accumulator then
    // stands at -1, which the next frame makes up.
    while (accumulator + kStepTolerance >= step && steps < kMaxStepsPerFrame) {
        accumulator -= step;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) accumulator = 0;
    return steps;
}

TimeTicks Time::ToTicks(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    return std::llround(std::min(seconds, kMaxSeconds) * static_cast<double>(kTicksPerSecond));
}

void Time::SetTimeScale(float s) {
    // Non-finite input is caught first because a clamp would let NaN through.
    scale = std::isfinite(s) ? std::clamp(s, 0.0f, kMaxTimeScale) : 1.0f;
}

void Time::SetFixedDeltaTime(float seconds) {
    const float minimum = static_cast<float>(ToSeconds(kMinFixedStep));
    fixedDelta = std::isfinite(seconds) && seconds > minimum ? std::min(seconds, 3600.0f) : minimum;
    // Derived from the float so that both agree: 0.02f is slightly under 0.02, and rounding brings
    // it to exactly 20,000,000 ticks.
    fixedStep = ToTicks(fixedDelta);
}

void Time::Reset() {
    clock = FrameClock{};
    scaledDelta = realDelta = scaledTime = realTime = 0.0f;
    scale = 1.0f;
    SetFixedDeltaTime(0.02f);
    inFixed = false;
}

void Time::BeginFrame(TimeTicks real) {
    clock.BeginFrame(real, scale);
    realDelta = static_cast<float>(ToSeconds(clock.realDelta));
    scaledDelta = static_cast<float>(ToSeconds(clock.scaledDelta));
    realTime = static_cast<float>(ToSeconds(clock.realTotal));
    scaledTime = static_cast<float>(ToSeconds(clock.scaledTotal));
}

}  // namespace holdrun

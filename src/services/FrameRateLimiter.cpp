/*
 * Sleeps away what is left of each frame's time budget when the limit is below 60.
 */
#include "services/FrameRateLimiter.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/Time.h"

namespace holdrun {
namespace {
constexpr float kUncappedFrom = 60.0f;
}  // namespace

int FrameRateLimiter::SleepMilliseconds(float& maxFrames, float frameMilliseconds) {
    // Written back to the caller's limit: NaN becomes 9999, which means no cap, and anything under
    // 4 becomes 4.
    if (!std::isfinite(maxFrames) || maxFrames < cMinFrames)
        maxFrames = std::isnan(maxFrames) ? 9999.0f : cMinFrames;
    if (maxFrames >= kUncappedFrom || !std::isfinite(frameMilliseconds)) return 0;
    // At a limit of 30, a 20 ms frame leaves 13.33 ms, floored to 13.
    const double ms =
        std::floor(1000.0 / static_cast<double>(maxFrames) - static_cast<double>(frameMilliseconds));
    return ms > 0.0 ? static_cast<int>(ms) : 0;
}

void FrameRateLimiter::Update() {
    // The real frame time: a slowed or paused game still draws at the capped rate.
    const int ms = SleepMilliseconds(MaxFrames, Time::unscaledDeltaTime() * 1000.0f);
    if (ms <= 0) return;
    if (sleep) {
        sleep(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

}  // namespace holdrun

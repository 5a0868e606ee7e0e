#pragma once
// Caps the frame rate by sleeping the main thread at the end of each update. Below 60 frames per
// second only; the initial limit does nothing.
#include <functional>

#include "platform/core/Component.h"

namespace holdrun {

class FrameRateLimiter final : public ComponentOf<FrameRateLimiter> {
  public:
    static constexpr float cMinFrames = 4.0f;

    // Settings.
    float MaxFrames = 9999.0f;
    // Tests and the simulator replace the real sleep.
    std::function<void(int milliseconds)> sleep;

    // Raises a limit below 4 to 4, then the whole milliseconds to sleep after a frame that took
    // frameMilliseconds; 0 when the limit is 60 or more or the frame was long enough.
    static int SleepMilliseconds(float& maxFrames, float frameMilliseconds);

    void Update() override;
};

}  // namespace holdrun

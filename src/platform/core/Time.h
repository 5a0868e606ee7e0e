#pragma once
// Frame time as the game reads it. The engine writes it; inside a physics step deltaTime is the step.
#include <cstdint>

namespace holdrun {

class Time {
  public:
    static float deltaTime() { return inFixed ? fixedDelta : scaledDelta; }
    static float unscaledDeltaTime() { return realDelta; }
    static float time() { return scaledTime; }
    static float unscaledTime() { return realTime; }
    static float timeScale() { return scale; }
    static float fixedDeltaTime() { return fixedDelta; }
    static int64_t frameCount() { return frames; }
    static int targetFrameRate() { return targetFps; }

    static void SetTimeScale(float s);
    static void SetFixedDeltaTime(float seconds);
    static void SetTargetFrameRate(int fps) { targetFps = fps; }

  private:
    friend class Engine;
    static inline float scaledDelta = 0.0f;
    static inline float realDelta = 0.0f;
    static inline float scaledTime = 0.0f;
    static inline float realTime = 0.0f;
    static inline float scale = 1.0f;
    static inline float fixedDelta = 0.02f;
    static inline int64_t frames = 0;
    static inline int targetFps = -1;
    static inline bool inFixed = false;
};

}  // namespace holdrun

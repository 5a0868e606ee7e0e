#pragma once
// Haptics on the desktop: a game controller's rumble when one with rumble is plugged in, the
// "[Haptics]" debug line otherwise. Only the window program links this (it needs SDL2).
#include <SDL2/SDL.h>

#include "platform/device/LogHaptics.h"

namespace holdrun {

class SdlHaptics final : public LogHaptics {
  public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void InitializeEngine() override;
    void ReleaseEngine() override;
    void Play(EHapticType type) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration) override;

  private:
    // Motor strengths 0..1 (the low-frequency motor for weight, the high one for sharpness).
    bool Rumble(float low, float high, float seconds);
    SDL_GameController* Controller();
    void Close();

    SDL_GameController* controller = nullptr;
    Uint64 lastSearch = 0;
    bool ownsSubsystem = false;
    bool engineOn = true;
};

}  // namespace holdrun

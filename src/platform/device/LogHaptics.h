#pragma once
// Haptics on a machine with nothing to vibrate: each one becomes a "[Haptics]" debug line.
#include "platform/device/IHaptics.h"

namespace holdrun {

class LogHaptics : public IHaptics {
  public:
    void InitializeEngine() override;
    void ReleaseEngine() override;
    void Play(EHapticType type) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration) override;
};

}  // namespace holdrun

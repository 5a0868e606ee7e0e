#pragma once
// Applies the fixed quality preset when created: this is the quality in force.
#include "platform/core/Component.h"
#include "services/IPhone.h"

namespace holdrun {

class QualityPresetManager final : public ComponentOf<QualityPresetManager> {
  public:
    static inline Handle<QualityPresetManager> qualitySettings;

    // Settings.
    bool onBeta = false;
    IPhone iphone = IPhone::IPhoneMedium;

    void Awake() override;
};

}  // namespace holdrun

#pragma once
// The Android device measurement. Not written yet: asking it fails, and the quality preset stays.
#include "services/IQualityLevelSelector.h"

namespace holdrun {

class AndroidQualitySelector final : public IQualityLevelSelector {
  public:
    Routine GetQualityLevel(std::function<void(EVisualQalityLevel)> qualitySetter) override;
};

}  // namespace holdrun

#pragma once
// Measures the device over frames and hands the level it picks to qualitySetter.
#include <functional>

#include "platform/core/Routine.h"
#include "services/EVisualQalityLevel.h"

namespace holdrun {

class IQualityLevelSelector {
  public:
    virtual ~IQualityLevelSelector() = default;
    virtual Routine GetQualityLevel(std::function<void(EVisualQalityLevel)> qualitySetter) = 0;
};

}  // namespace holdrun

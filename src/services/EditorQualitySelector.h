#pragma once
// The measurement for the development machine. Not written yet: asking it fails.
#include "services/IQualityLevelSelector.h"

namespace holdrun {

class EditorQualitySelector final : public IQualityLevelSelector {
  public:
    Routine GetQualityLevel(std::function<void(EVisualQalityLevel)> qualitySetter) override;
};

}  // namespace holdrun

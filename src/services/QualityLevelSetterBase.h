#pragma once
// A quality setter placed in the scene, so the quality manager can list one per platform.
#include "platform/core/Component.h"
#include "services/IQualityLevelSetter.h"

namespace holdrun {

class QualityLevelSetterBase : public Behaviour, public IQualityLevelSetter {
  public:
    ERuntimePlatform Platform() const override = 0;
    void SetHigh() override = 0;
    void SetLow() override = 0;
    void SetMaximum() override = 0;
    void SetMedium() override = 0;
    void SetMinimum() override = 0;
};

}  // namespace holdrun

#pragma once
// Quality levels on iOS. Not written yet: every level fails with "not implemented".
#include "services/QualityLevelSetterBase.h"

namespace holdrun {

class IosQualitySetter final : public ComponentOf<IosQualitySetter, QualityLevelSetterBase> {
  public:
    ERuntimePlatform Platform() const override { return ERuntimePlatform::IPhonePlayer; }
    void SetHigh() override;
    void SetLow() override;
    void SetMaximum() override;
    void SetMedium() override;
    void SetMinimum() override;
};

}  // namespace holdrun

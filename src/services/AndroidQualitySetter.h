#pragma once
// Quality levels on Android. Not written yet: every level fails with "not implemented".
#include "services/QualityLevelSetterBase.h"

namespace holdrun {

class AndroidQualitySetter final : public ComponentOf<AndroidQualitySetter, QualityLevelSetterBase> {
  public:
    ERuntimePlatform Platform() const override { return ERuntimePlatform::Android; }
    void SetHigh() override;
    void SetLow() override;
    void SetMaximum() override;
    void SetMedium() override;
    void SetMinimum() override;
};

}  // namespace holdrun

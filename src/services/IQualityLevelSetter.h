#pragma once
// Applies a named quality level on one platform.
#include "platform/device/RuntimePlatform.h"

namespace holdrun {

class IQualityLevelSetter {
  public:
    virtual ~IQualityLevelSetter() = default;
    virtual void SetMinimum() = 0;
    virtual void SetLow() = 0;
    virtual void SetMedium() = 0;
    virtual void SetHigh() = 0;
    virtual void SetMaximum() = 0;
    virtual ERuntimePlatform Platform() const = 0;
};

}  // namespace holdrun

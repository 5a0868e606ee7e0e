#pragma once
// Swaps whole objects by language (pictures with text baked in): the objects of the last entry
// for the current language are shown in place of the defaults.
#include <vector>

#include "platform/core/Component.h"
#include "services/LocalizedObjectSettings.h"

namespace holdrun {

class LocalizedObjects final : public ComponentOf<LocalizedObjects> {
  public:
    // Settings.
    std::vector<Handle<GameObject>> DefaultObjects;
    std::vector<LocalizedObjectSettings> Settings;

    void OnEnable() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    bool applied = false;
};

}  // namespace holdrun
